#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/event.h"
#include "run/run_track.h"
#include "track/opening_tile.h"
#include "track/piece_type.h"

class BonusItemProtoData;
class GameController;
class GamePlayer;
class PlacedRunPiece;
class TrackBuilder;
class TrackPiece;
struct TrackRunFacts;

// The run's track over the real placed pieces: the builder chooses, `TrackPiece` attaches,
// aligns, lays coins and removes, and every piece object carries a `PlacedRunPiece` so the
// runner walks them. Each frame the pieces' view of the run (`TrackPieceWorld`) is filled
// from the controller and the runner, and after it the visibility and the material fades
// are refreshed from the runner's piece.
class PlacedRunTrack : public RunTrack {
 public:
  explicit PlacedRunTrack(TrackBuilder& builder);
  ~PlacedRunTrack() override;
  PlacedRunTrack(const PlacedRunTrack&) = delete;
  PlacedRunTrack& operator=(const PlacedRunTrack&) = delete;

  RunPiece* CreateTrackRoot(PieceType pieceType) override;
  void AttachRandomPiece(RunPiece* piece, int turn) override;
  std::vector<PieceType>& QueuedPiecesToAdd() override { return queue_; }
  void QueueSegmentWithType(RunSegment segment) override;
  bool HasDebugSegment() const override;
  void DeSpawnTrack() override;
  void ReturnPiece(RunPiece* piece) override;
  void ReturnBranch(RunPiece* branchRoot) override;
  void JunctionLeftBehind() override;
  void SetFastTurnSection(bool on) override;
  bool AttachBalloonFall(RunPiece* piece) override;
  int CurrentEnvironmentSetId() const override;
  std::string CurrentEnvironmentSetCode() const override;
  void ApplyBalance(const BalanceState& state) override;
  void SetAllowTurnsAndObstacles(bool turns, bool obstacles) override;

  // Before the run's frame: what the pieces read of the run.
  void SyncWorld(const glm::vec3& cameraPosition);
  // After the run's frame: visibility when the track or the runner's piece changed, and fades.
  void AfterFrame(const glm::vec3& cameraPosition);

  GameController* Controller = nullptr;
  GamePlayer* Runner = nullptr;
  BonusItemProtoData* BonusSettings = nullptr;

  // Pieces placed since this track was made (the opening ones included).
  int PiecesPlaced() const;
  TrackBuilder& Builder() { return builder_; }
  const OpeningTile& StartingSetPiece() const { return openingTile_; }
  static TrackPiece* PieceOf(RunPiece* piece);

 private:
  void QueueToBuilder();
  void QueueFromBuilder();
  void CopyBonusSettings();
  void SyncRunState();
  TrackRunFacts RunFacts() const;
  void SyncBuilderFromRun();
  void KeepLessonCoinSettings();
  void FollowOpeningTile();
  // The set's pieces after a failed ride: an empty or unknown name, or a count out of reason,
  // falls back to straights of the set (logged).
  PieceType FailPostBalloonType() const;
  int FailPostBalloonCount() const;

  TrackBuilder& builder_;
  std::vector<PieceType> queue_;
  int countAtStart_ = 0;
  const void* lastVisibilityRoot_ = nullptr;
  engine::EventToken turnToken_ = 0;
  engine::EventToken returnedToken_ = 0;
  OpeningTile openingTile_;
  bool startingSetPieceOn_ = false;  // the controller's flag as last seen
};
