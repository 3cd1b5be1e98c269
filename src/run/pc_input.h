#pragma once

#include <array>

#include "run/game_input.h"

// Keyboard play on the desktop: arrows or w/a/s/d for the swipes, z and x to tilt, p for
// the power. The controller builds it disabled; the touch input stays the active one.
class PCInput : public GameInput {
 public:
  static constexpr float kBadTurnStumble = 0.05f;

  static PCInput* Instance;

  explicit PCInput(engine::Input& input = engine::Input::Shared());
  ~PCInput() override;

  void init(GameInputHost* controller) override;
  float update(bool flyMode) override;
  float getAccelerometerForceX() override { return SimulatedTiltAmount; }

  float SimulatedTiltAmount = 0.0f;
  float SimulatedTiltRecovery = 100.0f;
  float SimulatedTiltSpeed = 1.0f;

 private:
  enum class Command { Jump, Slide, TurnLeft, TurnRight, UsePower };
  struct KeyBinding {
    engine::KeyCode primary;
    engine::KeyCode alternate;
    Command command;
  };
  static const std::array<KeyBinding, 5> kBindings;

  void StepSimulatedTilt(float dt);
  void ReadCommandKeys();
  void Perform(Command command);
  void RaiseTurn(bool right);
};
