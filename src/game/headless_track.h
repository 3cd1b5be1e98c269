/*
 * Lets a run be played without scene objects by answering the RunPiece and RunTrack interfaces
 * from plain data. A piece answers from its own fields and from the definition it points at, so
 * its answers are only as current as the last write to those fields. The track owns the pieces
 * through its pool, while the links between pieces are raw pointers that end with the track. Calls
 * that steer generation go straight to the builder, which therefore holds state shared with
 * whoever else uses it.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "run/run_piece.h"
#include "run/run_track.h"
#include "track/piece_shape.h"
#include "track/track_builder.h"
#include "track/track_choice_context.h"

class GamePlayer;

// A placed piece of the headless world: the builder's choice laid out along the shape its
// generated model follows, in world space.
class HeadlessPiece : public RunPiece {
 public:
  PieceType TrackType() const override { return type; }
  int PieceIndex() const override { return index; }
  bool IsTutorialPiece() const override { return tutorial; }
  void SetTutorialPiece(bool on) override { tutorial = on; }
  // A piece without a definition answers false to this and the other kind tests that read def, so
  // they can be asked before one is assigned.
  bool IsTurnLeft() const override { return def != nullptr && def->IsTurnLeft; }
  bool IsTurnRight() const override { return def != nullptr && def->IsTurnRight; }
  bool IsSlightLeft() const override { return def != nullptr && def->IsSlightLeft; }
  bool IsSlightRight() const override { return def != nullptr && def->IsSlightRight; }
  bool IsJunction() const override { return def != nullptr && def->IsJunction; }
  bool IsObstacle() const override { return def != nullptr && def->IsObstacle(); }
  bool IsJumpOver() const override { return def != nullptr && def->IsJumpOver; }
  bool IsSlideUnder() const override { return def != nullptr && def->IsSlideUnder; }
  bool IsGap() const override { return def != nullptr && def->IsGap; }
  bool IsStumble() const override { return def != nullptr && def->IsStumble; }
  bool IsBalloon() const override { return def != nullptr && def->IsBalloon; }
  bool IsTransitionTunnel() const override { return def != nullptr && def->IsTransitionTunnel; }
  bool IsZipLine() const override { return def != nullptr && def->IsZipLine; }
  bool IsStairs() const override { return def != nullptr && def->IsStairs; }
  bool IsAttackingBaboon() const override { return def != nullptr && def->IsAttackingBaboon; }
  // Both routes are handed out as they stand, with nothing built on demand: a piece not yet laid
  // out gives an empty path.
  const std::vector<glm::vec3>& GeneratedPath() override { return main; }
  const std::vector<glm::vec3>& Alternate_GeneratedPath() override { return right; }
  bool UseAlternatePath() const override { return useAlternate; }
  // A route needs two points to have a direction, so with fewer in right a request for true leaves
  // the flag false. Fill right first, as the flag is not worked out again when the path changes.
  void SetUseAlternatePath(bool on) override { useAlternate = on && right.size() >= 2; }
  float EstimatedPathLength() const override { return length; }
  RunPiece* PreviousTrackPiece() const override { return previous; }
  RunPiece* NextTrackPiece() const override { return next; }
  RunPiece* Alternate_NextTrackPiece() const override { return alternateNext; }
  // There is no mesh to count, so each piece reports the same fixed figures: ten pieces add up to
  // 8000 vertices and 6000 triangles.
  int VertCount() const override { return 800; }
  int TriCount() const override { return 600; }
  void SetLastTurnType(int turnType) override { running.lastTurnType = turnType; }
  void SetCurrentSegment(int segment) override;
  // Stores the index unchecked and does nothing else, so the caller must pass a segment that fits
  // the route in use.
  void SetCurrentSegmentAndSkipLogic(int segment) override { currentSegment = segment; }
  bool CloseEnoughToTurn(const glm::vec3& position, float maxDistance) const override;

  PieceType type = PieceType::kTPMaxx;
  const TrackPieceTypeDefinition* def = nullptr;
  int index = -1;
  bool tutorial = false;
  bool inUse = false;
  std::vector<glm::vec3> main, right;
  bool useAlternate = false;
  float length = 0.0f;
  float obstacleCentre = -1.0f;
  // These links do not own. When a piece leaves the chain its neighbours' pointers must be
  // cleared, or a walk along the track would still reach it.
  HeadlessPiece* previous = nullptr;
  HeadlessPiece* next = nullptr;
  HeadlessPiece* alternateNext = nullptr;
  glm::vec3 exitPosition{0.0f}, alternateExitPosition{0.0f};
  float exitYaw = 0.0f, alternateExitYaw = 0.0f;
  TrackRunningState running;
  int currentSegment = 0;
  bool probed = false;
  GamePlayer* runner = nullptr;
};

// The track of a headless run: the real builder chooses, pieces come from a pool, and the
// colliders the generated models carry are stood in for by a probe after the runner moves.
class HeadlessTrack : public RunTrack {
 public:
  // Keeps a reference to the builder, which must outlive the track.
  explicit HeadlessTrack(TrackBuilder& builder);

  RunPiece* CreateTrackRoot(PieceType pieceType) override;
  void AttachRandomPiece(RunPiece* piece, int turn) override;
  // Hands out the queue itself, so whatever a caller adds or removes is seen by the track at once.
  std::vector<PieceType>& QueuedPiecesToAdd() override { return queue_; }
  void QueueSegmentWithType(RunSegment segment) override;
  void DeSpawnTrack() override;
  void ReturnPiece(RunPiece* piece) override;
  void ReturnBranch(RunPiece* branchRoot) override;
  void JunctionLeftBehind() override;
  void SetFastTurnSection(bool on) override { builder_.IsFastTurnSection = on; }
  int CurrentEnvironmentSetId() const override { return builder_.CurrentEnvironmentSetId(); }
  std::string CurrentEnvironmentSetCode() const override;
  void ApplyBalance(const BalanceState& state) override;
  // Changes the builder only: pieces already laid keep their type and definition.
  void SetAllowTurnsAndObstacles(bool turns, bool obstacles) override {
    builder_.AllowTurns = turns;
    builder_.AllowObstacles = obstacles;
  }

  // Raises the collider the runner just ran into, if any.
  void ProbeColliders(GamePlayer& runner);

  GamePlayer* Runner = nullptr;
  // Told of every piece once it is laid out in the world (its coins and pickups go on it).
  std::function<void(HeadlessPiece&)> onPiecePlaced;
  int PiecesPlaced() const { return placed_; }
  int ActivePieces() const;
  TrackBuilder& Builder() { return builder_; }

 private:
  HeadlessPiece* Spawn(PieceType type);
  HeadlessPiece* AttachAfter(HeadlessPiece* parent, bool alternateRoute, int turn);
  void Place(HeadlessPiece* piece, const glm::vec3& at, float yaw);
  void Unlink(HeadlessPiece* piece);
  float DistanceAlong(HeadlessPiece* piece, const glm::vec3& position, int segment) const;
  const PieceShape& ShapeOf(const TrackPieceTypeDefinition* def);

  TrackBuilder& builder_;
  // Each piece has its own allocation, so its address holds when the vector grows; stored by
  // value, the pieces would move and break the links between them.
  std::vector<std::unique_ptr<HeadlessPiece>> pool_;
  std::vector<PieceType> queue_;
  // Pieces promised by the last choice (pre and post pieces), the next one at the back.
  std::vector<PieceType> pending_;
  int placed_ = 0;
  float lastAlong_ = 0.0f;
  HeadlessPiece* lastProbePiece_ = nullptr;
  // Keyed by the definition's address, not its contents, so a definition must stay where it is
  // while its entry is used. References to entries survive later insertions.
  std::unordered_map<const TrackPieceTypeDefinition*, PieceShape> shapes_;
  std::vector<HeadlessPiece*> branchScratch_;
};
