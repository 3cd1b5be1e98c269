#pragma once

#include <string>

#include "engine/component.h"

namespace engine {
class Animation;
}  // namespace engine

// A monkey in the scenery that plays its loop while its piece is out, each from its own
// point in the loop so that a row of them is never in step.
class PropMonkey : public engine::Component {
 public:
  static constexpr float kSpeedDivisor = 10.0f;

  std::string animationString = "monkeyidle";

  void Awake() override;
  void OnEnable() override;
  void OnDespawned() override;

  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

 private:
  engine::Animation* player_ = nullptr;
};
