#include "game/chase_camera_link.h"

#include <cmath>

#include "engine/transform.h"
#include "game/placed_run_piece.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_piece.h"
#include "track/spline_node.h"
#include "track/track_piece.h"
#include "track/track_piece_data.h"

namespace game {

namespace {

// The camera waits behind the start line looking down the track, as the window shows it.
constexpr float kStartYaw = 180.0f;
// A camera spline is a short chain; the cap guards against one that loops on itself.
constexpr std::size_t kMaxSplineNodes = 1024;

}  // namespace

glm::vec3 ChaseCameraLink::SplineLink::Bezier(float t) const { return node_->Bezier(t); }

ChaseCameraLink::ChaseCameraLink() = default;
ChaseCameraLink::~ChaseCameraLink() = default;

void ChaseCameraLink::Bind(GameController& controller, GamePlayer& runner) {
  controller_ = &controller;
  runner_ = &runner;
  controller.MainCamera = this;
  runner.Camera = this;
  runner.RegisterForOnTrackPieceChange([this](RunPiece* previous, RunPiece* on) { OnPieceChanged(previous, on); });
  camera_.PlayerTarget = &runnerView_;
  camera_.Start();
  ToMenuPosition();
  camera_.cameraState = CameraState::gamplay;
  RefreshRunnerView();
}

void ChaseCameraLink::ToMenuPosition() {
  camera_.StartMenuAniamtion(true);
  camera_.CacheTransform.rotation = glm::angleAxis(glm::radians(kStartYaw), glm::vec3(0.0f, 1.0f, 0.0f));
}

void ChaseCameraLink::OnPieceChanged(RunPiece*, RunPiece* on) {
  // Corners need the camera to swing round quickly; on straights it eases.
  if (on != nullptr) camera_.SmoothRotationSpeed = on->IsTurn() ? kTurnSmoothing : kStraightSmoothing;
}

void ChaseCameraLink::TakePieceData(RunPiece* piece) {
  pieceData_.PathLocations.clear();
  pieceData_.CameraPositionOffsets.clear();
  pieceData_.splineStart = nullptr;
  splineLinks_.clear();
  auto* placed = dynamic_cast<PlacedRunPiece*>(piece);
  const TrackPiece* track = placed != nullptr ? placed->Piece() : nullptr;
  const TrackPieceData* data = track != nullptr ? track->trackPieceData : nullptr;
  if (data == nullptr) return;
  // Taken afresh every step: a safe-spot move or a new track puts the runner on a piece
  // without a piece change, and a pooled piece object may come back as another piece. The
  // lists keep their room, so this allocates only on the first long piece.
  for (const engine::Transform* node : data->PathLocations) {
    if (node != nullptr) pieceData_.PathLocations.push_back(node->position());
  }
  pieceData_.CameraPositionOffsets = data->CameraPositionOffsets;
  // The links are built back to front, so each knows the one after it; the vector is sized
  // first so none of them moves.
  chain_.clear();
  for (const SplineNode* node = data->splineStart; node != nullptr && chain_.size() < kMaxSplineNodes;
       node = node->next) {
    chain_.push_back(node);
  }
  splineLinks_.reserve(chain_.size());
  const SplineLink* next = nullptr;
  for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
    splineLinks_.emplace_back(*it, next);
    next = &splineLinks_.back();
  }
  pieceData_.splineStart = next;
}

void ChaseCameraLink::RefreshRunnerView() {
  if (runner_ == nullptr) return;
  const GamePlayer& p = *runner_;
  runnerView_.position = p.position;
  glm::vec3 facing = p.facing;
  facing.y = 0.0f;
  const float yaw = glm::length(facing) > 0.0f ? glm::degrees(std::atan2(facing.x, facing.z)) : 0.0f;
  runnerView_.rotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f));
  runnerView_.pathPoint = p.currentPosition;
  runnerView_.onPiece = p.OnTrackPiece != nullptr;
  runnerView_.IsDead = p.IsDead;
  runnerView_.IsOnBalloon = p.IsOnBalloon;
  runnerView_.IsHangingFromWire = p.IsHangingFromWire;
  runnerView_.Hold = p.Hold;
  runnerView_.boosting = p.HasBoostEffect();
  runnerView_.speed = p.getRunVelocity();
  TakePieceData(p.OnTrackPiece);
  runnerView_.pieceData = runnerView_.onPiece ? &pieceData_ : nullptr;
}

void ChaseCameraLink::Step(float dt, float smoothDt, float timeSinceRunStart) {
  RefreshRunnerView();
  camera_.LateUpdate({dt, smoothDt, timeSinceRunStart});
}

void ChaseCameraLink::Reset() {
  RefreshRunnerView();
  camera_.reset();
}

void ChaseCameraLink::PlaceBehindRunner() {
  RefreshRunnerView();
  camera_.PlaceBehindRunner();
}

void ChaseCameraLink::Stop() {
  // The drift starts at the runner's speed of this moment.
  RefreshRunnerView();
  camera_.Stop();
}

}  // namespace game
