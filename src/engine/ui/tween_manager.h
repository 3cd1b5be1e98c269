#pragma once

#include <memory>
#include <vector>

#include "engine/ui/tween.h"

namespace engine::ui {

// Owns and steps every running tween. The caller gives the frame's scaled and real time;
// tweens whose widget was destroyed are dropped without their completion callback.
class TweenManager {
 public:
  Tween& TweenPosition(Widget& widget, Vec2 to, float duration);
  Tween& TweenScale(Widget& widget, Vec2 to, float duration);
  Tween& TweenAlpha(Widget& widget, float to, float duration);
  Tween& TweenColor(Widget& widget, Color to, float duration);
  // A plain number handed to `setter` each step. With an owner, the tween ends silently
  // when the owner is destroyed.
  Tween& TweenValue(float from, float to, float duration, Tween::Setter setter, Widget* owner = nullptr);
  // A wait of `duration` seconds: nothing changes while it runs; its completion is the point.
  Tween& Wait(float duration, Widget* owner = nullptr);

  // Steps every tween once; tweens started during this call wait for the next one.
  void Update(float dt, float unscaledDt);

  // Stops a tween where it is, or with `complete` jumps it to its end and runs its
  // completion. False when no such tween is running.
  bool Kill(TweenId id, bool complete = false);
  // Every tween on this widget (and, with `property`, only of that kind); returns the count.
  int KillAll(const Widget& widget, bool complete = false);
  int KillAll(const Widget& widget, TweenProperty property, bool complete = false);
  void Clear();

  bool IsRunning(TweenId id) const;
  bool IsTweening(const Widget& widget) const;
  int Count() const;

 private:
  Tween& Make(TweenProperty property, Widget* target, Color to, float duration);
  template <typename Match>
  int KillWhere(const Match& match, bool complete);
  void Sweep();

  std::vector<std::unique_ptr<Tween>> tweens_;
  TweenId lastId_ = 0;
  int updating_ = 0;
};

}  // namespace engine::ui
