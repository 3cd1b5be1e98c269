#pragma once

#include "run/game_camera.h"

// The game scene's chase camera: follows from behind and above with smoothed yaw, pitch and
// zoom, swoops in over the first five seconds of a run, rides a piece's camera spline where
// it has one, and adds each piece's authored camera offsets.
class QixGameCamera : public GameCamera {
 public:
  static constexpr float kSwoopSeconds = 5.0f;
  static constexpr float kSwoopRate = 0.21f;
  static constexpr float kSwoopRateBoost = 0.35f;

  QixGameCamera();
  ~QixGameCamera() override;

  static QixGameCamera* QixSharedInstance;

  // Sets the initial offsets.
  void Start();
  void reset() override;
  // Behind the runner at once, as after a save-me.
  void PlaceBehindRunner();

  void setFocusTargetPosition();
  void computeCameraOffsets();
  void UpdatePosDirOffsets();

  bool didPlayCinematicPullback = true;
  float holdT = 0.0f;
  glm::vec3 startpos{0.0f};
  bool isset = false;
  glm::vec3 currentPositionOffset{0.0f};
  float TileFocusHeightOffset = 0.0f;
  float TileFocusDistanceOffset = 0.0f;
  float TileFollowDistanceOffset = 0.0f;
  float TileFollowHeightOffset = 0.0f;

 protected:
  bool StepFollow(const CameraFrame& frame) override;

 private:
  bool RideSpline(const CameraPieceData& data);
  void Swoop(const CameraFrame& frame, const glm::vec3& follow);
  void LookAt(const glm::vec3& target);

  CameraNode ownFocus_;
};
