/*
 * Moves a widget property, or a number given to a setter, from a start to an end value. Step adds
 * time, waits out the delay, captures the start value and hands the progress of the current pass
 * to ApplyProgress, which eases it and writes it through Apply. Every kind of value travels as a
 * four-part Color, so one interpolation serves them all. Once `finished_` is set, further steps do
 * nothing.
 */
#include "engine/ui/tween.h"

#include <cmath>

namespace engine::ui {

// `hasTarget_` lets TargetGone tell a destroyed widget from a tween that never had one. A negative
// or non-finite duration becomes 0, which completes on the first step after the delay.
Tween::Tween(TweenId id, TweenProperty property, WidgetRef target, Color to, float duration)
    : id_(id), property_(property), target_(target), hasTarget_(static_cast<bool>(target)), to_(to),
      duration_(std::isfinite(duration) && duration > 0.0f ? duration : 0.0f) {}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  ignoreTimeScale_ = ignore;
  return *this;
}

Tween& Tween::From(Color from) {
  from_ = from;
  hasFrom_ = true;
  return *this;
}

Tween& Tween::OnComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::SetLoops(int count, bool pingPong) {
  // Step treats a count that is not positive as endless, so 0 is turned into a single pass.
  loops_ = count == 0 ? 1 : count;
  pingPong_ = pingPong;
  return *this;
}

bool Tween::TargetGone() const { return hasTarget_ && !target_; }

Color Tween::Read() const {
  const Widget* widget = target_.Get();
  if (!widget) return from_;
  switch (property_) {
    case TweenProperty::Position: return {widget->position, 0.0f, 0.0f};
    case TweenProperty::Scale: return {widget->scale, 0.0f, 0.0f};
    case TweenProperty::Alpha: return {widget->alpha, 0.0f, 0.0f, 0.0f};
    case TweenProperty::Color: return widget->color;
    case TweenProperty::Value: return from_;
  }
  return from_;
}

void Tween::Apply(Color value) {
  if (property_ == TweenProperty::Value) {
    if (setter_) setter_(value.x);
    return;
  }
  Widget* widget = target_.Get();
  if (!widget) return;
  switch (property_) {
    case TweenProperty::Position: widget->position = {value.x, value.y}; break;
    case TweenProperty::Scale: widget->scale = {value.x, value.y}; break;
    case TweenProperty::Alpha: widget->alpha = value.x; break;
    case TweenProperty::Color: widget->color = value; break;
    case TweenProperty::Value: break;
  }
}

void Tween::ApplyProgress(float t) {
  // Passes count from 0, so the odd ones run backwards: in pass 1, a `t` of 0.25 is eased as 0.75.
  const bool backwards = pingPong_ && (pass_ % 2 == 1);
  const float eased = Evaluate(ease_, backwards ? 1.0f - t : t);
  Apply(from_ + (to_ - from_) * eased);
}

bool Tween::Step(float dt, float unscaledDt) {
  if (finished_) return false;
  if (TargetGone()) {
    finished_ = true;
    return false;
  }
  const float d = ignoreTimeScale_ ? unscaledDt : dt;
  // A negative or non-finite frame time counts as none, so it can neither rewind the tween nor
  // spoil `elapsed_`.
  elapsed_ += std::isfinite(d) && d > 0.0f ? d : 0.0f;
  if (elapsed_ < delay_) return true;
  if (!started_) {
    started_ = true;
    // Read only once the delay is over, so the tween starts from wherever the widget is by then.
    if (!hasFrom_) from_ = Read();
  }
  // Time left over past the end of a pass carries into the next one.
  while (true) {
    // With delay 1, duration 2 and 3.5 elapsed, `into` is 2.5: one pass ends, `elapsed_` drops to
    // 1.5 and the next pass begins at 0.5, a `t` of 0.25.
    const float into = elapsed_ - delay_;
    const float t = duration_ > 0.0f ? into / duration_ : 1.0f;
    if (t < 1.0f) {
      ApplyProgress(t);
      return true;
    }
    ApplyProgress(1.0f);
    ++pass_;
    if (loops_ > 0 && pass_ >= loops_) break;
    if (duration_ <= 0.0f) break;  // a zero-length pass would loop forever in one frame
    elapsed_ -= duration_;
  }
  Complete();
  return false;
}

void Tween::Complete() {
  // A setter may have killed the tween during the last ApplyProgress; its callback must then stay
  // silent.
  if (finished_) return;
  // Set before the callback runs, so a kill from inside it cannot complete the tween a second
  // time.
  finished_ = true;
  if (TargetGone()) return;
  // Completing during the delay finds no start value captured yet, and an even ping-pong needs one
  // to end on.
  if (!started_ && !hasFrom_) from_ = Read();
  started_ = true;
  // An even number of ping-pong passes ends where it began: two passes go to `to_` and back to
  // `from_`.
  Apply(pingPong_ && loops_ > 0 && loops_ % 2 == 0 ? from_ : to_);
  if (onComplete_) {
    Callback callback = std::move(onComplete_);
    onComplete_ = nullptr;
    callback();
  }
}

}  // namespace engine::ui
