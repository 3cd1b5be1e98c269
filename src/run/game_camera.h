#pragma once

#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "run/camera_target.h"

enum class CameraState : int { cinematicPullback = 0, cinematicOpening = 1, gamplay = 2 };

// The chase camera's shared part: its follow state, the menu fly-in and the shake.
// It runs after every frame, once the runner has moved (LateUpdate). The game scene uses
// QixGameCamera, which replaces the follow and the offsets.
class GameCamera {
 public:
  GameCamera();
  virtual ~GameCamera();
  GameCamera(const GameCamera&) = delete;
  GameCamera& operator=(const GameCamera&) = delete;

  static GameCamera* SharedInstance;

  // ---- operations ----
  virtual void reset();
  void Stop();
  void Unstop();
  bool Holding() const { return holding; }
  bool FlyMode() const { return isFlyMode; }
  void StartMenuAniamtion(bool snapToEnd);
  void StopFlyIN() { StartMenuAniamtion(true); }
  void SpeedUpCinematicPullBack();
  void OnCinematicPullBackComplete();
  // Ignored unless magnitude and duration are positive; a positive delay waits first.
  void Shake(float magnitude, float duration, float freqMult, float delay = 0.0f);
  // The way stumbles and balloon hits start a shake: the fields set directly.
  void StartShakeNow(float magnitude, float damperRate, float duration);
  static float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& normal);
  void SetEnabled(bool on) { enabled = on; }
  bool Enabled() const { return enabled; }

  // After every frame.
  void LateUpdate(const CameraFrame& frame);

  // ---- fields ----
  CameraState cameraState = CameraState::cinematicOpening;
  float m_TargetYaw = 0.0f;
  float m_TargetPitch = 0.0f;
  float m_TargetDistance = 0.0f;
  float m_CurrentYaw = 25.0f;
  float m_CurrentPitch = 0.0f;
  float m_CurrentDistance = 0.0f;
  float m_FollowHeight = 0.0f;
  float m_FollowDistance = 0.0f;
  float m_FocusHeight = 0.0f;
  float m_FocusDistance = 0.0f;
  float m_FocusXOffset = 0.0f;
  glm::vec3 m_TargetCameraLocation{0.0f};
  float SmoothRotationSpeed = 8.0f;
  float SmoothZoomSpeed = 3.0f;
  float SmoothPitchSpeed = 3.0f;
  CameraNode* FocusTarget = nullptr;
  const CameraRunner* PlayerTarget = nullptr;

  // Authored offsets: above and behind the runner, looking down the track at a shallow
  // pitch. Far enough back and aimed high enough that a jump's peak (2.5 m, arms up) stays
  // under the HUD's top labels, with the track ahead in view to the next hazards.
  float RunFollowHeight = 1.6f;
  float RunFollowDistance = 7.3f;
  float RunFocusHeight = 2.0f;
  float RunFocusDistance = 7.5f;
  // Pulled back and up in the balloon, so the envelope and the crystals either side are seen.
  float BalloonFocusHeight = 2.0f;
  float BalloonFocusDistance = 9.0f;
  float BalloonFollowDistance = 9.0f;
  float BalloonFollowHeight = 6.5f;
  float BalloonXOffset = 0.0f;  // written every frame by the balloon ride
  float BalloonSmoothZoomSpeed = 1.5f;

  glm::vec3 StartLocation{90.0f, 110.0f, 150.0f};
  glm::vec3 EndLocation{0.0f, 10.0f, 86.0f};
  bool isFlyMode = false;
  CameraNode CacheTransform;  // the camera itself
  glm::vec3 CachedPosition{0.0f};

  bool IsCameraShaking = false;
  bool ShakeAfterDelay = false;
  float ShakeDelay = 0.0f;
  float ShakeMagnitudeAfterDelay = 0.0f;
  float ShakeDurationAfterDelay = 0.0f;
  float ShakeFrequencyMultiplierAfterDelay = 1.0f;
  float TimeSinceCameraShakeStart = 0.0f;
  float CameraShakeDamperRate = 0.0f;
  float CameraShakeMagnitude = 0.0f;
  float CameraShakeDuration = 0.0f;
  float CameraShakeFrequencyMultiplier = 1.0f;

  // The menu's authored fly-in and pull-back; without them the camera snaps.
  bool hasFlyInAnimation = false;
  float pullBackAnimationSpeed = 1.0f;
  // The run controller's side of the pull-back's end (its flags, reports, opening scene).
  std::function<void()> onCinematicPullBackComplete;

  // QixGameCamera's drift and stop state live here so Stop works on the base.
  bool stopped = false;
  bool holding = false;  // the start-of-run swoop runs
  float internal_vel = 0.0f;
  float unstopTimer = -1.0f;

 protected:
  // The follow proper; false when the frame ends there (a spline ride). The base keeps the
  // camera where it is.
  virtual bool StepFollow(const CameraFrame& frame) { return true; }
  void StepStopped(float dt);
  void StepShake(float smoothDt);
  void StepDelayedShake(float dt);
  void ClearShake();

  bool enabled = true;
};
