#pragma once

#include <functional>
#include <vector>

// Resumable steps that belong to the runner rather than to an enemy: a catch or a drop must
// finish even when the enemy that started it is switched off or recycled meanwhile. The run
// owns one and steps it every frame.
class RunnerRoutines {
 public:
  // Returns true while it wants more frames.
  using Routine = std::function<bool(float dt)>;

  RunnerRoutines() { routines_.reserve(16); }
  void Start(Routine routine) { routines_.push_back(std::move(routine)); }
  // One call after `seconds` of game time.
  void After(float seconds, std::function<void()> call);
  void Step(float dt);
  void Clear() { routines_.clear(); }
  int Count() const { return static_cast<int>(routines_.size()); }

 private:
  std::vector<Routine> routines_;
};
