/*
 * Turns sideways tilt into a lean target and ages pending jump, slide and turn requests. In a
 * normal frame the tilt is sanitized, shaped by the sensitivity and device gain, possibly replaced
 * while the runner stumbles, and then the request timers advance. Fly mode leaves before all of
 * that and only looks for taps. Sensitivity passes through the settings store, and the host
 * supplies the clock and runner state when there is one.
 */
#include "run/game_input.h"

#include <algorithm>
#include <cmath>

#include "common/kx.h"
#include "run/input_settings_store.h"

float GameInput::playerXOffsetUnclamped = 0.0f;

namespace {

float ClampToSlider(float value) { return std::clamp(value, GameInput::kSensitivityMin, GameInput::kSensitivityMax); }

// Ages one request; true when it has outlived its window and must be dropped.
bool Expired(float& timeSince, float dt, float lifetime) {
  // The comparison is strict: a jump that has waited exactly 0.5 s survives, and the next positive
  // step drops it.
  timeSince += dt;
  return timeSince > lifetime;
}

}  // namespace

GameInput::GameInput(engine::Input& input) : input_(input) {}

void GameInput::init(GameInputHost* controller) {
  TheGameController = controller;
  LoadStoredSensitivity();
}

float GameInput::update(bool flyMode) {
  float ax = getAccelerometerForceX();
  // Clamping would let a NaN through to the runner's position, so a bad reading counts as no tilt.
  if (!std::isfinite(ax)) ax = 0.0f;
  if (flyMode) {
    HandleFlyModeTaps();
    return 0.0f;
  }
  // Runs even during a stumble, so the unclamped offset keeps following the tilt while the
  // returned lean is held.
  float lean = LeanFromTilt(ax);
  // A stumbling runner keeps its line until it has found its feet again.
  if (TheGameController != nullptr && TheGameController->IsStumbling()) lean = TheGameController->PlayerXOffset();
  ExpireRequests(DeltaTime());
  return lean;
}

void GameInput::SetSensitivity(float value) {
  if (!std::isfinite(value)) {
    KX::WARN("Sensitivity {0} ignored, keeping {1}", value, _Sensitivity);
    return;
  }
  _Sensitivity = ClampToSlider(value);
  InputSettingsStore::SetFloat(kSensitivityKey, _Sensitivity);
}

float GameInput::controlSensitivity() const {
  const bool tablet = TheGameController != nullptr && TheGameController->IsDeviceTypeIPad();
  return tablet ? controlSensitivity_iPad : controlSensitivity_iPhone;
}

void GameInput::SetShouldTurnLeft(bool value) {
  shouldTurnLeft = value;
  if (value && TheGameController != nullptr) TheGameController->OnTurnLeftInput();
}

void GameInput::SetShouldTurnRight(bool value) {
  shouldTurnRight = value;
  if (value && TheGameController != nullptr) TheGameController->OnTurnRightInput();
}

float GameInput::DeltaTime() const {
  if (TheGameController == nullptr) return 0.0f;
  const float dt = TheGameController->DeltaTime();
  // A NaN step would poison a request timer so that it never expired, and a negative one would
  // turn it back.
  return std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
}

float GameInput::TimeScale() const { return TheGameController != nullptr ? TheGameController->TimeScale() : 1.0f; }

void GameInput::LoadStoredSensitivity() {
  const float stored = InputSettingsStore::GetFloat(kSensitivityKey, kDefaultSensitivity);
  if (!std::isfinite(stored)) {
    KX::WARN("Stored {0} is not a number, using {1}", kSensitivityKey, kDefaultSensitivity);
    _Sensitivity = kDefaultSensitivity;
  } else {
    _Sensitivity = ClampToSlider(stored);
    if (_Sensitivity != stored) KX::WARN("Stored {0} {1} out of range, using {2}", kSensitivityKey, stored, _Sensitivity);
  }
  // Written back even when unchanged, so a corrected value replaces the bad one: a stored 1.4
  // becomes 1.0 and the next load finds it in range.
  InputSettingsStore::SetFloat(kSensitivityKey, _Sensitivity);
}

void GameInput::HandleFlyModeTaps() {
  if (TheGameController == nullptr) return;
  const bool pointerPressed = input_.GetMouseButtonDown(engine::MouseButton::Left);
  // One press can both speed up the pull-back and start the menu animation, since the camera flags
  // are tested separately. The G key does only the latter.
  if (TheGameController->CameraInCinematicPullBack() && pointerPressed) TheGameController->SpeedUpCinematicPullBack();
  const bool skipPressed = pointerPressed || input_.GetKeyDown(engine::KeyCode::G);
  if (skipPressed && TheGameController->CameraInFlyMode()) TheGameController->StartCameraMenuAnimation();
}

// Square law: small tilts steer finely, large ones swing the runner across fast.
float GameInput::LeanFromTilt(float ax) {
  // Multiplying by the absolute value keeps the sign that plain squaring would lose. At
  // sensitivity 0.5 and gain 20, a tilt of 0.1 gives -0.2, and full lean comes at about 0.22.
  playerXOffsetUnclamped = -((Sensitivity() + 0.5f) * ax * std::fabs(ax) * controlSensitivity());
  return std::clamp(playerXOffsetUnclamped, -1.0f, 1.0f);
}

void GameInput::ExpireRequests(float dt) {
  // Both turns share one timer: a fresh swipe either way restarts the window.
  if ((shouldTurnLeft || shouldTurnRight) && Expired(TimeSinceShouldTurn, dt, kTurnRequestLifetime)) {
    shouldTurnLeft = shouldTurnRight = false;
    TimeSinceShouldTurn = 0.0f;
  }
  if (ShouldJump && Expired(TimeSinceShouldJump, dt, kJumpRequestLifetime)) {
    ShouldJump = false;
    TimeSinceShouldJump = 0.0f;
  }
  if (ShouldSlide && Expired(TimeSinceShouldSlide, dt, kSlideRequestLifetime)) {
    ShouldSlide = false;
    TimeSinceShouldSlide = 0.0f;
  }
}
