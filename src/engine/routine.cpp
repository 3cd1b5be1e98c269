/*
 * Connects co_await expressions to the scheduler. Each wait function builds a RoutineWait, and the
 * awaiter stores it in the suspended routine's promise, where the scheduler reads it at its step.
 * Awaiting a child routine hands the child to the scheduler and leaves the parent waiting on its
 * id.
 */
#include "engine/routine.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // The exception stops here. The coroutine goes on to its final suspend point, so the scheduler
  // sees it as done and removes it like one that returned.
  LogSink::Write(LogLevel::Error, "routine ended by an exception");
}

bool detail::ChildAwaiter::await_ready() noexcept { return !child.Valid(); }

bool detail::ChildAwaiter::await_suspend(Routine::Handle waiting) noexcept {
  RoutineScheduler& scheduler = Engine::Shared().routines();
  // The scheduler takes over the child, so stopping the parent alone does not stop it; StopAll on
  // their common owner ends both.
  started = scheduler.Start(scheduler.CurrentOwner(), std::move(child));
  // Returning false resumes the parent at once, so a child that never waits costs no frame.
  if (!scheduler.IsRunning(started)) return false;  // finished in its first stretch
  waiting.promise().wait = RoutineWait{RoutineWait::Kind::Routine, 0.0, {}, started};
  return true;
}

void detail::WaitAwaiter::await_suspend(Routine::Handle handle) noexcept {
  const Time& time = Engine::Shared().time();
  RoutineWait resolved = std::move(wait);
  // Durations become deadlines when the wait begins.
  if (resolved.kind == RoutineWait::Kind::ScaledSeconds) resolved.until += time.timeAsDouble();
  if (resolved.kind == RoutineWait::Kind::RealSeconds) resolved.until += time.unscaledTimeAsDouble();
  handle.promise().wait = std::move(resolved);
}

detail::WaitAwaiter WaitForSeconds(float seconds) {
  return {RoutineWait{RoutineWait::Kind::ScaledSeconds, static_cast<double>(seconds), {}, 0}};
}
detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return {RoutineWait{RoutineWait::Kind::RealSeconds, static_cast<double>(seconds), {}, 0}};
}
detail::WaitAwaiter NextFrame() { return {RoutineWait{}}; }
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {RoutineWait{RoutineWait::Kind::Until, 0.0, std::move(predicate), 0}};
}
detail::WaitAwaiter WaitForRoutine(RoutineId id) { return {RoutineWait{RoutineWait::Kind::Routine, 0.0, {}, id}}; }

}  // namespace engine
