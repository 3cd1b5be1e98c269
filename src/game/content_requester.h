#pragma once

#include <functional>

#include "engine/component.h"

namespace game {

// The object that asks content delivery for something, as a menu screen would: the asset
// list, the environment batch, the interface art and their progress come back to it as named
// notifications.
class ContentRequester : public engine::Component {
 public:
  void Awake() override;

  std::function<void()> onAssetListDone;
  std::function<void(float progress)> onProgress;
  std::function<void(bool success)> onEnvironmentsDone;
  std::function<void(bool success)> onArtDone;
};

}  // namespace game
