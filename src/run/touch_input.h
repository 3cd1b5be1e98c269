#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "run/game_input.h"
#include "run/swipe_sectors.h"

// The active input on a phone: swipes become jump, slide and turn requests, a double tap
// uses the power, and the device's tilt steers the lean.
class TouchInput : public GameInput {
 public:
  static constexpr float kDoubleTapWindow = 0.25f;
  // A touch also reported as a pointer press lands twice in one frame; count it once.
  static constexpr float kTapIgnoreWindow = 0.1f;
  static constexpr float kBadTurnStumble = 0.1f;
  // Below this length the accelerometer reads as flat rather than as a direction.
  static constexpr double kMinAccelerationLength = 1e-6;

  static TouchInput* Instance;

  explicit TouchInput(engine::Input& input = engine::Input::Shared());
  ~TouchInput() override;

  void init(GameInputHost* controller) override;
  float update(bool flyMode) override;
  float getAccelerometerForceX() override;

  void TouchBegan(glm::vec2 position);
  void TouchMoved(glm::vec2 position);
  void TouchEnded(glm::vec2 position);
  void DoubleTap();
  // The first finger's position, or zero with no finger down.
  glm::vec2 GetTouchPosition() const;

  bool IsSwiping = false;
  glm::vec2 LastSwipePoint{0.0f, 0.0f};
  int tapCount = 0;
  float doubleTapTimeout = 0.0f;
  float ignoreTapTimeout = 0.0f;
  glm::vec3 accelerometerNormalized{0.0f, 0.0f, 0.0f};

 private:
  bool SwipesBlocked() const;
  void CountTap();
  void StepTapTimers(float dt);
  bool RaiseSwipe(SwipeDirection direction, float distance, float minSwipe);
  bool RaiseTurn(bool right, float distance, float minSwipe);
};
