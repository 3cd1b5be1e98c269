#pragma once

#include "engine/input/input.h"
#include "run/game_input_host.h"

// The input contract the run controller drives: each frame `update` turns the tilt into a
// lean target and ages the pending requests (jump, slide, turn left, turn right). The
// controller and the runner consume the requests; a request nobody takes in time expires,
// so a jump swiped long before the runner can jump is simply lost.
class GameInput {
 public:
  // The sensitivity slider's range; stored values outside it are pulled back in.
  static constexpr float kSensitivityMin = 0.0f;
  static constexpr float kSensitivityMax = 1.0f;
  static constexpr float kDefaultSensitivity = 0.5f;
  static constexpr const char* kSensitivityKey = "Sensitivity";

  static constexpr float kTurnRequestLifetime = 1.0f;
  static constexpr float kJumpRequestLifetime = 0.5f;
  static constexpr float kSlideRequestLifetime = 0.5f;

  explicit GameInput(engine::Input& input = engine::Input::Shared());
  virtual ~GameInput() = default;
  GameInput(const GameInput&) = delete;
  GameInput& operator=(const GameInput&) = delete;

  // Keeps the controller and picks up the player's stored sensitivity.
  virtual void init(GameInputHost* controller);
  // Once per frame from the controller; returns the lean target in [-1, 1]. In fly mode
  // (intro, or the camera flying) it only watches for the tap that ends the flight, returns
  // 0 and lets no request age.
  virtual float update(bool flyMode);
  // Sideways tilt in [-1, 1]; positive tilts the runner left.
  virtual float getAccelerometerForceX() { return 0.0f; }

  float Sensitivity() const { return _Sensitivity; }
  // From the settings slider: kept inside the slider's range (non-finite values are
  // ignored) and stored at once.
  void SetSensitivity(float value);
  float controlSensitivity() const;

  bool ShouldTurnLeft() const { return shouldTurnLeft; }
  bool ShouldTurnRight() const { return shouldTurnRight; }
  // Raising a turn lets the runner start its turn animation before the corner.
  void SetShouldTurnLeft(bool value);
  void SetShouldTurnRight(bool value);

  static float PlayerXOffsetUnclamped() { return playerXOffsetUnclamped; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }

  GameInputHost* TheGameController = nullptr;
  float AccelControlSensitivy = 1.0f;
  float controlSensitivity_iPhone = 20.0f;
  float controlSensitivity_iPad = 30.0f;
  bool JustTurned = false;
  float TimeSinceLastTurn = 0.0f;
  float TimeSinceShouldTurn = 0.0f;
  bool ShouldJump = false;
  float TimeSinceShouldJump = 0.0f;
  bool ShouldSlide = false;
  float TimeSinceShouldSlide = 0.0f;

 protected:
  float DeltaTime() const;
  float TimeScale() const;
  engine::Input& input() const { return input_; }
  void LoadStoredSensitivity();

  float _Sensitivity = kDefaultSensitivity;
  bool shouldTurnLeft = false;
  bool shouldTurnRight = false;
  static float playerXOffsetUnclamped;

 private:
  void HandleFlyModeTaps();
  float LeanFromTilt(float ax);
  void ExpireRequests(float dt);

  engine::Input& input_;
  bool enabled_ = true;
};
