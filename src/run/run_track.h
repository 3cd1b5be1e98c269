#pragma once

#include <string>
#include <vector>

#include "run/balance_state.h"
#include "track/piece_type.h"

class RunPiece;

// Segment types the run queues: the opening stretches and the tutorial's first lesson.
enum class RunSegment : int {
  FHIntro = 6,
  DFIntro = 7,
  AMBIntro = 8,
  CVIntro = 9,
  TutorialJump = 10,
};

// What the run needs of the track builder and its piece pool.
class RunTrack {
 public:
  virtual ~RunTrack() = default;

  virtual RunPiece* CreateTrackRoot(PieceType pieceType) = 0;
  // Lets the builder choose and attach the next piece after `piece` (serving its queue first).
  virtual void AttachRandomPiece(RunPiece* piece, int turn) = 0;
  virtual std::vector<PieceType>& QueuedPiecesToAdd() = 0;
  virtual void QueueSegmentWithType(RunSegment segment) = 0;
  virtual bool HasDebugSegment() const { return false; }
  // Returns every placed piece to the pool and forgets the junction count.
  virtual void DeSpawnTrack() = 0;
  // Returns one piece (after clearing its models) or a whole branch to the pool.
  virtual void ReturnPiece(RunPiece* piece) = 0;
  virtual void ReturnBranch(RunPiece* branchRoot) = 0;
  virtual void JunctionLeftBehind() = 0;
  virtual void SetFastTurnSection(bool on) {}
  // A failing balloon ride: a fall piece (and the set's pieces after it) on `piece`'s
  // alternate branch, any earlier alternate branch returned first. False when none could be
  // laid (a track without models lays none).
  virtual bool AttachBalloonFall(RunPiece* piece) { return false; }

  virtual int CurrentEnvironmentSetId() const = 0;
  virtual std::string CurrentEnvironmentSetCode() const = 0;
  // Pacing's new balance state, applied to the builder's own tuning fields.
  virtual void ApplyBalance(const BalanceState& state) = 0;
  virtual void SetAllowTurnsAndObstacles(bool turns, bool obstacles) = 0;
};
