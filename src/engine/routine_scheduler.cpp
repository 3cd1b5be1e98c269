/*
 * Owns the started routines and resumes each one whose wait is over. Start runs a routine to its
 * first wait; after that BeginFrame advances the frame number and Step resumes what is ready, at
 * most once per frame. Routines can start and stop others while running, so entries are only
 * marked dead during a step or resume, and Compact removes them when neither is in progress.
 */
#include "engine/routine_scheduler.h"

#include <algorithm>

#include "engine/time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return 0;
  Entry entry;
  entry.id = ++lastId_;
  entry.owner = owner;
  entry.handle = routine.Release();
  // Counts as having run this frame. Started in frame 7, it is skipped by the step of frame 7 and
  // first looked at in frame 8.
  entry.lastFrame = frame_;
  entries_.push_back(std::move(entry));
  const RoutineId id = lastId_;
  Resume(entries_.size() - 1);
  // Step and Resume hold indices into entries_, so nothing may be erased while either is active.
  if (stepping_ == 0 && current_ == 0) Compact();
  return id;
}

std::size_t RoutineScheduler::IndexOf(RoutineId id) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].id == id && !entries_[i].dead) return i;
  }
  return entries_.size();
}

void RoutineScheduler::Stop(RoutineId id) {
  const std::size_t index = IndexOf(id);
  if (index < entries_.size()) Kill(index);
  if (stepping_ == 0 && current_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].owner == owner && !entries_[i].dead) Kill(i);
  }
  if (stepping_ == 0 && current_ == 0) Compact();
}

void RoutineScheduler::StopEverything() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].dead) Kill(i);
  }
  if (current_ == 0) entries_.clear();
}

bool RoutineScheduler::IsRunning(RoutineId id) const { return id != 0 && IndexOf(id) < entries_.size(); }

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

Component* RoutineScheduler::CurrentOwner() const {
  const std::size_t index = IndexOf(current_);
  return index < entries_.size() ? entries_[index].owner : nullptr;
}

void RoutineScheduler::Kill(std::size_t index) {
  Entry& entry = entries_[index];
  // Marked before the frame is destroyed, so code run by the destructors of its locals already
  // sees the routine as stopped.
  entry.dead = true;
  // A routine stopping itself is torn down once its resume returns.
  if (entry.id == current_) return;
  if (entry.handle) {
    const auto handle = std::exchange(entry.handle, {});
    handle.destroy();
  }
}

void RoutineScheduler::Resume(std::size_t index) {
  // Resumes nest when a routine starts another; the outer id is put back afterwards so
  // CurrentOwner is right for the rest of the outer stretch.
  const RoutineId previous = current_;
  const RoutineId id = entries_[index].id;
  const Routine::Handle handle = entries_[index].handle;
  current_ = id;
  // Clears the finished wait, which also releases its predicate and whatever that captured.
  handle.promise().wait = RoutineWait{};
  handle.resume();
  current_ = previous;
  // The vector may have grown while the routine ran; look the entry up again.
  Entry& entry = entries_[index];
  // Covers both a routine that ran to its end and one that stopped itself, whose handle Kill left
  // in place.
  if (handle.done() || entry.dead) {
    entry.dead = true;
    if (entry.handle) {
      entry.handle = {};
      handle.destroy();
    }
  }
}

bool RoutineScheduler::Ready(const Entry& entry, const Time& time) const {
  const RoutineWait& wait = entry.handle.promise().wait;
  switch (wait.kind) {
    case RoutineWait::Kind::NextFrame: return true;
    // The small tolerance absorbs rounding in summed frame times: a deadline of 2.0 counts as
    // reached at 1.9999995.
    case RoutineWait::Kind::ScaledSeconds: return time.timeAsDouble() >= wait.until - 1e-6;
    case RoutineWait::Kind::RealSeconds: return time.unscaledTimeAsDouble() >= wait.until - 1e-6;
    case RoutineWait::Kind::Until: return !wait.predicate || wait.predicate();
    // A child sits behind its parent in entries_, so when it finishes during a step the parent has
    // already been checked and resumes one frame later. An id of 0 counts as finished.
    case RoutineWait::Kind::Routine: return !IsRunning(wait.routine);
  }
  return true;
}

void RoutineScheduler::Step(const Time& time) {
  ++stepping_;
  // Routines started during the step ran their first stretch already; they wait for the next frame.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].dead || !entries_[i].handle || entries_[i].lastFrame == frame_) continue;
    if (Ready(entries_[i], time)) {
      entries_[i].lastFrame = frame_;
      Resume(i);
    }
  }
  --stepping_;
  if (stepping_ == 0 && current_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.dead && !e.handle; });
}

}  // namespace engine
