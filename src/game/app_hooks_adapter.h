#pragma once

#include "profile/profile_hooks.h"

namespace game {

// The application and device facts the profile's post-update fix-ups ask for.
class AppHooksAdapter : public AppHooks {
 public:
  std::string VersionString() const override;
  bool IsDeviceLowEnd() const override;
  // Hook point: the content layer's download record marks the high-resolution bundle as
  // missing here once that layer exists; until then there is no bundle to mark.
  void ForceHiResNotPresent() override;
};

}  // namespace game
