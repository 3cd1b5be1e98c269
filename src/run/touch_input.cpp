/*
 * Turns touches into jump, slide and turn requests, which it leaves in flags and timers for the
 * game to pick up. A touch that begins arms a swipe and counts as a tap; later moves are measured
 * from that first point until they are long enough, and then the bearing, with its borders shifted
 * by the tilt, picks the request. An accepted request disarms the swipe, so the finger has to come
 * down again for the next one. The tap timers advance only in update, which therefore has to run
 * every frame.
 */
#include "run/touch_input.h"

#include <cmath>

#include <glm/geometric.hpp>

TouchInput* TouchInput::Instance = nullptr;

TouchInput::TouchInput(engine::Input& input) : GameInput(input) {}

TouchInput::~TouchInput() {
  // Only the registered instance clears the pointer, so destroying an older one leaves its
  // successor in place.
  if (Instance == this) Instance = nullptr;
}

void TouchInput::init(GameInputHost* controller) {
  Instance = this;
  SetEnabled(true);
  GameInput::init(controller);
}

float TouchInput::update(bool flyMode) {
  const float lean = GameInput::update(flyMode);
  StepTapTimers(DeltaTime());
  return lean;
}

// Gravity seen along the screen's x axis; a device lying flat (or reporting nothing at all)
// gives no tilt rather than a direction made up from rounding noise.
float TouchInput::getAccelerometerForceX() {
  const glm::dvec3 a(input().acceleration());
  const double length = glm::length(a);
  if (!std::isfinite(length) || length < kMinAccelerationLength) {
    accelerometerNormalized = glm::vec3(0.0f);
    return 0.0f;
  }
  accelerometerNormalized = glm::vec3(a / length);
  return -accelerometerNormalized.x;
}

void TouchInput::TouchBegan(glm::vec2 position) {
  if (!enabled() || TheGameController == nullptr) return;
  // Comes before the pause and intro checks, so a touch in fly mode starts the menu animation in
  // those states too.
  if (TheGameController->CameraInFlyMode()) TheGameController->StartCameraMenuAnimation();
  if (TheGameController->IsPaused() || TheGameController->IsIntroScene()) return;
  IsSwiping = true;
  LastSwipePoint = position;
  CountTap();
}

void TouchInput::TouchMoved(glm::vec2 position) {
  if (!enabled() || SwipesBlocked() || !IsSwiping) return;
  const float minSwipe = MinimumSwipeDistance(TheGameController->ScreenDpi());
  const float distance = glm::distance(LastSwipePoint, position);
  // The second test turns away a NaN distance, which the first comparison lets through, and keeps
  // a zero move from reaching the bearing.
  if (distance < minSwipe || !(distance > 0.0f)) return;
  // The force lies in [-1, 1], so the borders move by at most 2 degrees: a force of -0.5 shifts
  // them by +1 and Right becomes (41, 141].
  const float borderShift = getAccelerometerForceX() * kTiltBorderShiftDegrees;
  const SwipeDirection direction = SwipeDirectionForBearing(SwipeBearing(LastSwipePoint, position), borderShift);
  // One touch gives at most one gesture, and a swipe is never also a tap.
  if (RaiseSwipe(direction, distance, minSwipe)) {
    IsSwiping = false;
    tapCount = 0;
  }
}

void TouchInput::TouchEnded(glm::vec2) {}

void TouchInput::DoubleTap() {
  if (TheGameController != nullptr) TheGameController->UsePower();
}

glm::vec2 TouchInput::GetTouchPosition() const {
  return input().touchCount() > 0 ? input().GetTouch(0).position : glm::vec2(0.0f);
}

bool TouchInput::SwipesBlocked() const {
  const GameInputHost* host = TheGameController;
  return host == nullptr || host->IsGameOver() || host->IsPaused() || host->IsIntroScene() || TimeScale() <= 0.0f;
}

void TouchInput::CountTap() {
  // After a tap at 0 s, one at 0.05 s is dropped as a repeat, while one at 0.15 s makes the pair
  // and uses the power.
  if (ignoreTapTimeout > 0.0f) return;
  if (tapCount == 0) {
    tapCount = 1;
    doubleTapTimeout = kDoubleTapWindow;
  } else if (++tapCount >= 2) {
    DoubleTap();
    tapCount = 0;
  }
  ignoreTapTimeout = kTapIgnoreWindow;
}

void TouchInput::StepTapTimers(float dt) {
  doubleTapTimeout -= dt;
  if (doubleTapTimeout <= 0.0f) {
    // The first tap is forgotten once its window closes, so a late second tap starts a new pair.
    tapCount = 0;
    doubleTapTimeout = 0.0f;
  }
  if (ignoreTapTimeout > 0.0f) ignoreTapTimeout -= dt;
}

bool TouchInput::RaiseSwipe(SwipeDirection direction, float distance, float minSwipe) {
  switch (direction) {
    case SwipeDirection::Up:
      ShouldJump = true;
      TimeSinceShouldJump = 0.0f;
      return true;
    case SwipeDirection::Down:
      ShouldSlide = true;
      TimeSinceShouldSlide = 0.0f;
      return true;
    case SwipeDirection::Right: return RaiseTurn(true, distance, minSwipe);
    case SwipeDirection::Left: return RaiseTurn(false, distance, minSwipe);
  }
  return false;
}

// Far from any corner a sideways swipe has to be long to count, and then it costs a
// stumble: the runner tried to turn into a wall.
bool TouchInput::RaiseTurn(bool right, float distance, float minSwipe) {
  // Not checked for null here: TouchMoved has already returned through SwipesBlocked when there is
  // no host.
  GameInputHost& host = *TheGameController;
  if (!host.RunnerOnTrackPiece()) return false;
  const bool close = host.CloseEnoughToTurn();
  // With a minimum of 25 pixels, a turn away from a corner needs more than 50. Returning false
  // leaves the swipe armed, so the same finger can still get there by moving on.
  if (distance <= 2.0f * minSwipe && !close) return false;
  if (right) {
    SetShouldTurnRight(true);
  } else {
    SetShouldTurnLeft(true);
  }
  TimeSinceShouldTurn = 0.0f;
  if (!close && !host.canIgnoreStumble()) host.Stumble(kBadTurnStumble, true);
  return true;
}
