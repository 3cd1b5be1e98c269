#pragma once

#include <cstdint>

namespace engine {

// The frame's clocks. Scaled values follow `timeScale`; unscaled ones follow the wall (or
// fixed-step) clock. Inside a fixed step `deltaTime()` answers the fixed step length.
class Time {
 public:
  static Time& Current();  // the running engine's time

  float deltaTime() const { return inFixedStep_ && !fixedStepPerFrame_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float smoothDeltaTime() const { return smoothDeltaTime_; }
  float time() const {
    return inFixedStep_ && !fixedStepPerFrame_ ? static_cast<float>(fixedTime_) : static_cast<float>(time_);
  }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
  double timeAsDouble() const { return time_; }
  double unscaledTimeAsDouble() const { return unscaledTime_; }
  double realtimeAsDouble() const { return realtime_; }
  float fixedTime() const { return static_cast<float>(fixedTime_); }
  float timeScale() const { return timeScale_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  std::int64_t frameCount() const { return frameCount_; }
  bool inFixedTimeStep() const { return inFixedStep_; }
  bool fixedStepPerFrame() const { return fixedStepPerFrame_; }

  // Negative scales are treated as 0.
  void SetTimeScale(float scale);
  void SetFixedDeltaTime(float seconds);  // at least 0.0001 s
  void SetMaximumDeltaTime(float seconds);
  // Fixed steps locked to frames: every frame whose scaled time advances takes exactly one
  // fixed step, as long as the frame. A game stepped at a fixed frame time (the run) works out
  // its trigger contacts once a frame this way, never twice and never skipped.
  void SetFixedStepPerFrame(bool on) { fixedStepPerFrame_ = on; }

  // Frame loop only: starts a frame of `unscaledDelta` seconds with the clock at `realtime`.
  void BeginFrame(double unscaledDelta, double realtime);
  void EndFrame() { ++frameCount_; }
  // Frame loop only: takes the next fixed step when enough scaled time has built up.
  bool TakeFixedStep();
  void SetInFixedStep(bool inFixed) { inFixedStep_ = inFixed; }
  void Reset() { *this = Time(); }

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float smoothDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double realtime_ = 0.0;
  double fixedTime_ = 0.0;
  float timeScale_ = 1.0f;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  bool fixedStepPerFrame_ = false;
  bool frameStepPending_ = false;
};

}  // namespace engine
