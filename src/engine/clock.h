#pragma once

#include <chrono>

namespace engine {

// Where frame times come from: a fixed-step clock for headless runs (exact and repeatable)
// or the wall clock for play.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the previous call (the first call: since construction).
  virtual double NextFrameDelta() = 0;
  // Seconds since the clock started.
  virtual double Realtime() const = 0;
};

class FixedStepClock : public Clock {
 public:
  explicit FixedStepClock(double step = 1.0 / 60.0) : step_(step) {}
  double NextFrameDelta() override {
    realtime_ += step_;
    return step_;
  }
  double Realtime() const override { return realtime_; }
  void SetStep(double step) { step_ = step; }
  double Step() const { return step_; }

 private:
  double step_;
  double realtime_ = 0.0;
};

class RealClock : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()), last_(start_) {}
  double NextFrameDelta() override {
    const auto now = std::chrono::steady_clock::now();
    const double delta = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return delta;
  }
  double Realtime() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace engine
