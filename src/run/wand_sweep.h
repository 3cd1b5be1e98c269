#pragma once

class GamePlayer;
class RunnerRoutines;

// The magic wand's sweep: a routine on the runner that walks the track from the runner's
// piece on, one piece a frame, and sends "Kill" to every piece that begins within `reach`
// metres, so the enemies and obstacles on it that answer are shot down. A dead runner's sweep
// stops: the track it walks is about to be cleared.
class WandSweep {
 public:
  static constexpr int kMaxPieces = 64;
  static void Start(RunnerRoutines& routines, const GamePlayer& runner, float reach);
};
