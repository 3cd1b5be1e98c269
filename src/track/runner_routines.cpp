/*
 * Steps a list of callbacks once a frame, closing the gaps in place so that those still wanting
 * frames keep their order.
 */
#include "track/runner_routines.h"

void RunnerRoutines::After(float seconds, std::function<void()> call) {
  float left = seconds;
  Start([left, call = std::move(call)](float dt) mutable {
    left -= dt;
    if (left > 0.0f) return true;
    call();
    return false;
  });
}

void RunnerRoutines::Step(float dt) {
  // Routines started by a routine join on the next frame.
  const std::size_t count = routines_.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    if (i < count) {
      // Moved out before the call, since a routine that calls Start can make the vector
      // reallocate.
      Routine routine = std::move(routines_[i]);
      if (routine(dt)) routines_[kept++] = std::move(routine);
    } else {
      routines_[kept++] = std::move(routines_[i]);
    }
  }
  routines_.resize(kept);
}
