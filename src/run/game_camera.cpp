/*
 * Moves the camera once a frame in LateUpdate, and only during play with a target set. That call
 * counts down the pending unstop and the delayed shake, then either lets a stopped camera coast or
 * runs the follow and adds the shake on top. The follow comes first because the shake is an offset
 * to the position it leaves. The other methods mostly set state that the next LateUpdate reads.
 */
#include "run/game_camera.h"

#include <algorithm>
#include <cmath>

#include "run/camera_math.h"

GameCamera* GameCamera::SharedInstance = nullptr;

namespace {
constexpr float kDriftBrake = 35.0f;
constexpr float kUnstopDelay = 0.1f;
constexpr float kShakeFrequencyX = 35.0f;
constexpr float kShakeFrequencyY = 50.0f;
}  // namespace

GameCamera::GameCamera() { SharedInstance = this; }

GameCamera::~GameCamera() {
  if (SharedInstance == this) SharedInstance = nullptr;
}

void GameCamera::ClearShake() {
  IsCameraShaking = false;
  ShakeAfterDelay = false;
  TimeSinceCameraShakeStart = 0.0f;
  CameraShakeDamperRate = 0.0f;
  CameraShakeMagnitude = 0.0f;
  CameraShakeDuration = 0.0f;
  CameraShakeFrequencyMultiplier = 1.0f;
}

void GameCamera::reset() {
  m_FollowHeight = RunFollowHeight;
  m_FollowDistance = RunFollowDistance;
  m_FocusHeight = RunFocusHeight;
  m_FocusDistance = RunFocusDistance;
  m_FocusXOffset = 0.0f;
  ClearShake();
  stopped = false;
  unstopTimer = -1.0f;
  // With the default offsets the pitch is atan2(1.6, 7.5), about 12 degrees, and the distance is
  // hypot(7.3, 1.6), about 7.47. The current values are set to the targets too, so nothing is left
  // to ease after a reset.
  m_TargetPitch = glm::degrees(std::atan2(m_FollowHeight, m_FocusDistance));
  m_TargetDistance = std::hypot(m_FollowDistance, m_FollowHeight);
  m_CurrentDistance = m_TargetDistance;
  m_CurrentPitch = m_TargetPitch;
  m_CurrentYaw = m_TargetYaw;
}

void GameCamera::Stop() {
  stopped = true;
  // A negative timer means no release is pending, so stopping again cancels an earlier Unstop.
  unstopTimer = -1.0f;
  internal_vel = PlayerTarget ? PlayerTarget->speed : 0.0f;
}

// The camera stays stopped until LateUpdate has counted this delay below zero.
void GameCamera::Unstop() { unstopTimer = kUnstopDelay; }

void GameCamera::StartMenuAniamtion(bool snapToEnd) {
  if (snapToEnd || !hasFlyInAnimation) {
    isFlyMode = false;
    CacheTransform.position = EndLocation;
    CachedPosition = EndLocation;
    return;
  }
  isFlyMode = true;
  CacheTransform.position = StartLocation;
}

void GameCamera::SpeedUpCinematicPullBack() { pullBackAnimationSpeed = 3.5f; }

void GameCamera::OnCinematicPullBackComplete() {
  cameraState = CameraState::cinematicOpening;
  if (onCinematicPullBackComplete) onCinematicPullBackComplete();
}

void GameCamera::Shake(float magnitude, float duration, float freqMult, float delay) {
  if (!(magnitude > 0.0f) || !(duration > 0.0f)) return;
  if (delay > 0.0f) {
    ShakeAfterDelay = true;
    // There is one pending slot: a second delayed shake replaces the first, while a shake already
    // running carries on.
    ShakeDelay = delay;
    ShakeMagnitudeAfterDelay = magnitude;
    ShakeDurationAfterDelay = duration;
    ShakeFrequencyMultiplierAfterDelay = freqMult;
    return;
  }
  IsCameraShaking = true;
  TimeSinceCameraShakeStart = 0.0f;
  CameraShakeMagnitude = magnitude;
  CameraShakeDuration = duration;
  CameraShakeFrequencyMultiplier = freqMult;
  // The strength falls linearly to zero just as the duration ends: 0.6 over 0.3 seconds loses 2
  // per second.
  CameraShakeDamperRate = magnitude / duration;
}

void GameCamera::StartShakeNow(float magnitude, float damperRate, float duration) {
  IsCameraShaking = true;
  TimeSinceCameraShakeStart = 0.0f;
  CameraShakeMagnitude = magnitude;
  CameraShakeDamperRate = damperRate;
  CameraShakeDuration = duration;
  CameraShakeFrequencyMultiplier = 1.0f;
}

float GameCamera::SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& normal) {
  return camera_math::SignedAngle(from, to, normal);
}

void GameCamera::StepStopped(float dt) {
  // The brake works against the sign of the speed and clamps at zero, so the drift cannot reverse.
  // From 10.5 it takes 0.3 seconds to stop.
  internal_vel = internal_vel > 0.0f ? std::max(0.0f, internal_vel - kDriftBrake * dt)
                                     : std::min(0.0f, internal_vel + kDriftBrake * dt);
  glm::vec3 forward = CacheTransform.forward();
  forward.y = 0.0f;
  CacheTransform.position += camera_math::SafeNormalize(forward) * internal_vel * dt;
}

void GameCamera::StepDelayedShake(float dt) {
  if (!ShakeAfterDelay) return;
  ShakeDelay -= dt;
  if (ShakeDelay > 0.0f) return;
  ShakeAfterDelay = false;
  // The zero delay makes Shake start at once instead of filling the pending slot again.
  Shake(ShakeMagnitudeAfterDelay, ShakeDurationAfterDelay, ShakeFrequencyMultiplierAfterDelay, 0.0f);
}

void GameCamera::StepShake(float smoothDt) {
  if (!IsCameraShaking) return;
  TimeSinceCameraShakeStart += smoothDt;
  CameraShakeMagnitude -= smoothDt * CameraShakeDamperRate;
  if (CameraShakeMagnitude <= 0.0f || TimeSinceCameraShakeStart > CameraShakeDuration) {
    IsCameraShaking = false;
    CameraShakeMagnitude = 0.0f;
    return;
  }
  const float t = TimeSinceCameraShakeStart;
  const float f = CameraShakeFrequencyMultiplier;
  const float m = CameraShakeMagnitude;
  glm::vec3 local{std::sin(t * kShakeFrequencyX * f) * m, std::sin(t * kShakeFrequencyY * f) * m, 0.0f};
  CacheTransform.position += CacheTransform.rotation * local;
}

void GameCamera::LateUpdate(const CameraFrame& frame) {
  if (!enabled || !PlayerTarget || cameraState != CameraState::gamplay) return;
  if (unstopTimer >= 0.0f) {
    unstopTimer -= frame.dt;
    if (unstopTimer < 0.0f) stopped = false;
  }
  StepDelayedShake(frame.dt);
  // A stopped camera only drifts; a dead runner's camera holds still but still shakes.
  if (stopped) {
    StepStopped(frame.dt);
  } else {
    bool followed = !PlayerTarget->IsDead && StepFollow(frame);
    if (followed || PlayerTarget->IsDead) StepShake(frame.smoothDt);
  }
  // One NaN or infinite position would spread into each later frame, so the last finite position
  // is put back before it is cached.
  if (!camera_math::IsFinite(CacheTransform.position)) CacheTransform.position = CachedPosition;
  if (!camera_math::IsFinite(CacheTransform.rotation)) CacheTransform.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  CachedPosition = CacheTransform.position;
}
