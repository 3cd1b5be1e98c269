#include "engine/time.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

Time& Time::Current() { return Engine::Shared().time(); }

void Time::SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
void Time::SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = std::max(0.0001f, seconds); }
void Time::SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = std::max(fixedDeltaTime_, seconds); }

void Time::BeginFrame(double unscaledDelta, double realtime) {
  // A long stall (loading, a debugger) must not turn into one giant step of the game.
  const double clamped = std::clamp(unscaledDelta, 0.0, static_cast<double>(maximumDeltaTime_));
  unscaledDeltaTime_ = static_cast<float>(clamped);
  deltaTime_ = static_cast<float>(clamped * timeScale_);
  smoothDeltaTime_ = frameCount_ == 0 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2f;
  time_ += deltaTime_;
  unscaledTime_ += clamped;
  realtime_ = realtime;
  frameStepPending_ = deltaTime_ > 0.0f;
}

bool Time::TakeFixedStep() {
  if (fixedStepPerFrame_) {
    if (!frameStepPending_) return false;
    frameStepPending_ = false;
    fixedTime_ = time_;
    return true;
  }
  // Fixed steps follow game time: they catch up to it, never run ahead of it.
  if (fixedTime_ + fixedDeltaTime_ > time_ + 1e-9) return false;
  fixedTime_ += fixedDeltaTime_;
  return true;
}

}  // namespace engine
