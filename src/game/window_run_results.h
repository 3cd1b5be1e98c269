#pragma once

#include <vector>

#include "game/replay.h"

namespace game {

class WindowSession;

// The runs of a window session as a replay holds them: each run that reached its end (the
// save-me declined) as it ends, and the run in play when the session ends. Taken the same
// way while recording and while replaying, after every window frame.
class WindowRunResults {
 public:
  void AfterFrame(WindowSession& session);
  void AtEnd(WindowSession& session);
  const std::vector<ReplayRunResult>& Results() const { return results_; }

 private:
  void Take(WindowSession& session);

  std::vector<ReplayRunResult> results_;
  int runsTaken_ = 0;
  int framesAtLastTake_ = -1;
};

}  // namespace game
