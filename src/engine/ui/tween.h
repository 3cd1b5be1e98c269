#pragma once

#include <cstdint>
#include <functional>

#include "engine/ui/easing.h"
#include "engine/ui/widget.h"

namespace engine::ui {

using TweenId = std::uint32_t;

enum class TweenProperty { Position, Scale, Alpha, Color, Value };

// One property moving from a start to an end value over time. Made by the TweenManager and
// set up through the chained setters right after; the manager steps it and frees it when it
// ends, so keep the Id, not the reference.
class Tween {
 public:
  using Setter = std::function<void(float)>;
  using Callback = std::function<void()>;

  Tween(TweenId id, TweenProperty property, WidgetRef target, Color to, float duration);

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // Runs on real time, unaffected by the game's time scale (pause and slow-motion screens).
  Tween& SetIgnoreTimeScale(bool ignore = true);
  // Starts here instead of at the property's value when the delay ends.
  Tween& From(Color from);
  Tween& From(Vec2 from) { return From(Color{from, 0.0f, 0.0f}); }
  Tween& From(float from) { return From(Color{from, 0.0f, 0.0f, 0.0f}); }
  // Called exactly once, after the end value is applied. Not called when the tween is
  // killed without completing or its widget is destroyed.
  Tween& OnComplete(Callback callback);
  // Plays `count` times (-1: until killed); ping-pong runs every second pass backwards.
  Tween& SetLoops(int count, bool pingPong = false);

  TweenId Id() const { return id_; }
  TweenProperty Property() const { return property_; }
  Widget* Target() const { return target_.Get(); }
  bool IgnoresTimeScale() const { return ignoreTimeScale_; }
  bool IsFinished() const { return finished_; }

 private:
  friend class TweenManager;

  // Advances by the time that applies; returns false once the tween is over.
  bool Step(float dt, float unscaledDt);
  // Jumps to the end and completes.
  void Complete();
  bool TargetGone() const;
  Color Read() const;
  void Apply(Color value);
  void ApplyProgress(float t);

  TweenId id_;
  TweenProperty property_;
  WidgetRef target_;
  bool hasTarget_;
  Setter setter_;
  Color from_{0.0f};
  Color to_;
  bool hasFrom_ = false;
  float duration_;
  float delay_ = 0.0f;
  float elapsed_ = 0.0f;
  Ease ease_ = Ease::Linear;
  bool ignoreTimeScale_ = false;
  int loops_ = 1;
  bool pingPong_ = false;
  int pass_ = 0;
  bool started_ = false;
  bool finished_ = false;
  Callback onComplete_;
};

}  // namespace engine::ui
