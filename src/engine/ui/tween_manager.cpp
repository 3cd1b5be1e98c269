/*
 * Creates tweens, steps them and frees the ended ones. The vector holds pointers, so a Tween keeps
 * its address while the list grows. Ending a tween only sets `finished_`; Sweep erases it later,
 * and only while `updating_` is zero. That lets setters and completion callbacks start or kill
 * tweens in the middle of a loop.
 */
#include "engine/ui/tween_manager.h"

#include <algorithm>

namespace engine::ui {

Tween& TweenManager::Make(TweenProperty property, Widget* target, Color to, float duration) {
  // The returned reference outlives further additions, but not the sweep after the tween ends.
  tweens_.push_back(std::make_unique<Tween>(++lastId_, property, WidgetRef(target), to, duration));
  return *tweens_.back();
}

Tween& TweenManager::TweenPosition(Widget& widget, Vec2 to, float duration) {
  return Make(TweenProperty::Position, &widget, {to, 0.0f, 0.0f}, duration);
}

Tween& TweenManager::TweenScale(Widget& widget, Vec2 to, float duration) {
  return Make(TweenProperty::Scale, &widget, {to, 0.0f, 0.0f}, duration);
}

Tween& TweenManager::TweenAlpha(Widget& widget, float to, float duration) {
  return Make(TweenProperty::Alpha, &widget, {to, 0.0f, 0.0f, 0.0f}, duration);
}

Tween& TweenManager::TweenColor(Widget& widget, Color to, float duration) {
  return Make(TweenProperty::Color, &widget, to, duration);
}

Tween& TweenManager::TweenValue(float from, float to, float duration, Tween::Setter setter, Widget* owner) {
  Tween& tween = Make(TweenProperty::Value, owner, {to, 0.0f, 0.0f, 0.0f}, duration);
  tween.setter_ = std::move(setter);
  // A plain number has no widget property to read, so without this the tween would start from
  // zero.
  tween.From(from);
  return tween;
}

void TweenManager::Update(float dt, float unscaledDt) {
  // A depth count, not a flag: a Kill from a callback raises it to 2 and back to 1, so the inner
  // Sweep leaves the list alone.
  ++updating_;
  // By index up to the count at the start: callbacks may start new tweens (appended) or
  // kill others (marked finished), and neither may disturb this pass.
  const std::size_t count = tweens_.size();
  // The result of Step can be ignored, because `finished_` tells Sweep the same.
  for (std::size_t i = 0; i < count; ++i) tweens_[i]->Step(dt, unscaledDt);
  --updating_;
  Sweep();
}

template <typename Match>
int TweenManager::KillWhere(const Match& match, bool complete) {
  int killed = 0;
  // Complete may run a callback that kills other tweens; an erase there would shift the indexes of
  // this loop.
  ++updating_;
  // Unlike in Update, the size is read on every turn, so a matching tween started by a completion
  // callback is ended as well.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    // Refers to the tween itself, not to its place in the vector, so it survives a callback adding
    // tweens.
    Tween& tween = *tweens_[i];
    if (tween.finished_ || !match(tween)) continue;
    if (complete) {
      tween.Complete();
    } else {
      tween.finished_ = true;
    }
    ++killed;
  }
  --updating_;
  Sweep();
  return killed;
}

bool TweenManager::Kill(TweenId id, bool complete) {
  // Ids are handed out one by one, so the count is used as a yes or no.
  return KillWhere([id](const Tween& tween) { return tween.id_ == id; }, complete) > 0;
}

int TweenManager::KillAll(const Widget& widget, bool complete) {
  return KillWhere([&widget](const Tween& tween) { return tween.target_ == &widget; }, complete);
}

int TweenManager::KillAll(const Widget& widget, TweenProperty property, bool complete) {
  return KillWhere([&](const Tween& tween) { return tween.target_ == &widget && tween.property_ == property; },
                   complete);
}

void TweenManager::Clear() {
  // Completion callbacks do not run here. Called from within an update, this only marks the
  // tweens, and the outer Sweep frees them.
  for (auto& tween : tweens_) tween->finished_ = true;
  Sweep();
}

void TweenManager::Sweep() {
  if (updating_ > 0) return;
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& tween) { return tween->finished_; });
}

bool TweenManager::IsRunning(TweenId id) const {
  // Ended tweens stay in the list until the sweep, and one whose widget is gone stays until its
  // next step, so both are ruled out here.
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [id](const auto& tween) { return tween->id_ == id && !tween->finished_ && !tween->TargetGone(); });
}

bool TweenManager::IsTweening(const Widget& widget) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&widget](const auto& tween) { return !tween->finished_ && tween->target_ == &widget; });
}

int TweenManager::Count() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [](const auto& tween) { return !tween->finished_ && !tween->TargetGone(); }));
}


Tween& TweenManager::Wait(float duration, Widget* owner) {
  // The number goes to a setter that ignores it; only the time and the completion matter.
  return TweenValue(0.0f, 1.0f, duration, [](float) {}, owner);
}

}  // namespace engine::ui
