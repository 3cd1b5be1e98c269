#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/routine.h"

namespace engine {

class Component;
class Time;

// Runs every started routine once per frame, in start order.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Takes the routine and runs it at once up to its first wait.
  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  void StopEverything();
  bool IsRunning(RoutineId id) const;
  std::size_t Count() const;

  // Marks the start of a frame: routines started from here on wait for the next one.
  void BeginFrame() { ++frame_; }
  // The frame's routine step.
  void Step(const Time& time);

  // The routine being resumed right now (0 outside a resume).
  RoutineId Current() const { return current_; }
  Component* CurrentOwner() const;

 private:
  struct Entry {
    RoutineId id = 0;
    Component* owner = nullptr;
    Routine::Handle handle;
    std::int64_t lastFrame = -1;  // a routine runs at most once per frame
    bool dead = false;
  };

  bool Ready(const Entry& entry, const Time& time) const;
  // Resumes the entry at `index`; kills it when it finished.
  void Resume(std::size_t index);
  void Kill(std::size_t index);
  std::size_t IndexOf(RoutineId id) const;
  void Compact();

  std::vector<Entry> entries_;
  RoutineId lastId_ = 0;
  RoutineId current_ = 0;
  int stepping_ = 0;
  std::int64_t frame_ = 0;
};

}  // namespace engine
