/*
 * Moves a value in a straight line over the time fed to Update and hands each value to the step
 * callback, until Finish delivers the target and the completion.
 */
#include "run/audio_tween.h"

#include <cmath>
#include <utility>

void AudioTween::Start(float from, float to, float seconds, Step step, Done done) {
  from_ = from;
  to_ = to;
  // A NaN, infinite or negative length becomes 0 and finishes inside Start, so Update never
  // divides by zero.
  seconds_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
  elapsed_ = 0.0f;
  step_ = std::move(step);
  done_ = std::move(done);
  running_ = true;
  if (seconds_ == 0.0f) Finish();
}

void AudioTween::Update(float unscaledDt) {
  if (!running_) return;
  elapsed_ += unscaledDt;
  if (elapsed_ >= seconds_) {
    Finish();
    return;
  }
  if (step_) step_(from_ + (to_ - from_) * (elapsed_ / seconds_));
}

void AudioTween::Finish() {
  running_ = false;
  if (step_) step_(to_);
  // The completion may start this tween again (a fade-out followed by its fade-in).
  Done done = std::move(done_);
  // Emptied before the call, so that a completion set by a restart inside done() survives.
  done_ = {};
  if (done) done();
}
