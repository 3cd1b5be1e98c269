/*
 * Kills along the linked track pieces, one per routine call, until their summed estimated lengths
 * cover the reach.
 */
#include "run/wand_sweep.h"

#include "run/game_player.h"
#include "run/run_piece.h"
#include "track/runner_routines.h"

void WandSweep::Start(RunnerRoutines& routines, const GamePlayer& runner, float reach) {
  RunPiece* first = runner.OnTrackPiece;
  if (first == nullptr) return;
  // The runner is captured by reference and must outlive the routine. A reach of 25 over pieces of
  // 10 kills three, beginning at 0, 10 and 20.
  routines.Start([&runner, piece = first, covered = 0.0f, reach, walked = 0](float) mutable {
    if (piece == nullptr || covered >= reach || runner.IsDead || walked >= kMaxPieces) return false;
    piece->BroadcastKill();
    covered += piece->EstimatedPathLength();
    piece = piece->NextTrackPiece();
    ++walked;
    return piece != nullptr && covered < reach;
  });
}
