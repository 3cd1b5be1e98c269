#pragma once

#include <vector>

#include "run/camera_target.h"
#include "run/qix_game_camera.h"
#include "run/run_camera.h"

class GameController;
class GamePlayer;
class RunPiece;
class SplineNode;

namespace game {

// The run's chase camera and what it reads of the run: the runner as the camera sees it and
// the data of the piece the runner is on (its path nodes' positions, their camera offsets and
// its camera spline), refreshed before every camera step; the turn smoothing is set on every
// piece change. Headless play and the window step the same camera after the frame.
class ChaseCameraLink : public RunCamera {
 public:
  static constexpr float kTurnSmoothing = 8.0f;
  static constexpr float kStraightSmoothing = 3.5f;

  ChaseCameraLink();
  ~ChaseCameraLink() override;
  ChaseCameraLink(const ChaseCameraLink&) = delete;
  ChaseCameraLink& operator=(const ChaseCameraLink&) = delete;

  // Becomes the controller's and the runner's camera and hears the runner's piece changes;
  // the camera leaves the menu and waits in its run state.
  // Bind once: the runner keeps the link's piece-change handler for its life.
  void Bind(GameController& controller, GamePlayer& runner);
  // The menus' view: the camera at its menu position, looking down the track at the start line.
  void ToMenuPosition();
  // After the frame, once the runner has moved.
  void Step(float dt, float smoothDt, float timeSinceRunStart);

  QixGameCamera& Camera() { return camera_; }
  const QixGameCamera& Camera() const { return camera_; }
  const CameraRunner& RunnerView() const { return runnerView_; }
  const CameraPieceData& PieceData() const { return pieceData_; }

  // RunCamera
  bool IsHolding() const override { return camera_.Holding(); }
  bool InFlyMode() const override { return camera_.FlyMode(); }
  void SetEnabled(bool on) override { camera_.SetEnabled(on); }
  void Reset() override;
  void Shake(float magnitude, float damperRate, float duration) override {
    camera_.StartShakeNow(magnitude, damperRate, duration);
  }
  void PlaceBehindRunner() override;
  void Stop() override;
  void Unstop() override { camera_.Unstop(); }
  void SetBalloonXOffset(float offset) override { camera_.BalloonXOffset = offset; }

 private:
  // One node of the piece's camera spline, as the camera walks it.
  class SplineLink : public CameraSplineNode {
   public:
    SplineLink(const SplineNode* node, const SplineLink* next) : node_(node), next_(next) {}
    glm::vec3 Bezier(float t) const override;
    const CameraSplineNode* NextNode() const override { return next_; }

   private:
    const SplineNode* node_;
    const SplineLink* next_;
  };

  void OnPieceChanged(RunPiece* previous, RunPiece* on);
  void TakePieceData(RunPiece* piece);
  void RefreshRunnerView();

  QixGameCamera camera_;
  CameraRunner runnerView_;
  CameraPieceData pieceData_;
  std::vector<SplineLink> splineLinks_;
  std::vector<const SplineNode*> chain_;
  GameController* controller_ = nullptr;
  GamePlayer* runner_ = nullptr;
};

}  // namespace game
