#pragma once

#include <string>

#include "engine/component.h"

namespace engine {
class Animation;
}  // namespace engine

// A tethered balloon by the balloon junction that sways as the runner's collider passes.
class TriggerBalloonAnimation : public engine::Component {
 public:
  static constexpr float kSpeedDivisor = 10.0f;

  std::string animationString = "balloonanim";

  bool Started() const { return started_; }

  void Awake() override;
  void OnSpawned() override;
  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

 private:
  void Rewind();

  engine::Animation* player_ = nullptr;
  bool started_ = false;
};
