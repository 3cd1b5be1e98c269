#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;  // 0 = no routine

// What a suspended routine waits for before the scheduler resumes it.
struct RoutineWait {
  enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Until, Routine };
  Kind kind = Kind::NextFrame;
  double until = 0.0;              // ScaledSeconds: game time; RealSeconds: unscaled time
  std::function<bool()> predicate;  // Until
  RoutineId routine = 0;           // Routine
};

// A resumable routine written as a C++20 coroutine:
//
//   Routine Blink() { while (true) { Flip(); co_await WaitForSeconds(0.2f); } }
//   StartCoroutine(Blink());
//
// Member-function coroutines keep `this`; avoid capturing lambdas as coroutines (their
// captures die with the lambda). The scheduler owns a started routine; destroying a routine
// (stopped mid-wait) runs the destructors of its locals.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }


 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
// `co_await Child();` starts the child at once on the same owner and waits for its end.
struct ChildAwaiter {
  Routine child;
  RoutineId started = 0;
  bool await_ready() noexcept;
  bool await_suspend(Routine::Handle waiting) noexcept;
  void await_resume() noexcept {}
};

struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) noexcept;
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::ChildAwaiter operator co_await(Routine&& child) { return detail::ChildAwaiter{std::move(child), 0}; }

// Scaled game seconds (stands still while the time scale is 0).
detail::WaitAwaiter WaitForSeconds(float seconds);
// Unscaled seconds (counts during pause).
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
detail::WaitAwaiter NextFrame();
// Checked once per frame at the routine step; resumes the first frame it holds.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
// Waits until a routine started earlier has finished or was stopped.
detail::WaitAwaiter WaitForRoutine(RoutineId id);

}  // namespace engine
