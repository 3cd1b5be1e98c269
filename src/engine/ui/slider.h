#pragma once

#include <string>

#include "engine/ui/control.h"
#include "engine/ui/signal.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

// A value from 0 to 1 the player drags along the slider's length.
class Slider : public Control {
 public:
  explicit Slider(std::string name) : Control(WidgetType::Slider, std::move(name)) {}

  FillDirection direction = FillDirection::Horizontal;
  // 0 or 1: any value; n >= 2: the value snaps to n evenly spaced stops.
  int numberOfSteps = 0;
  std::string thumbSprite;

  // Raised with the new value whenever it changes.
  Signal<Slider&, float> onChange;

  float Value() const { return value_; }
  // Clamped to 0..1 and snapped to the steps; a value that is not a number is refused.
  void SetValue(float value);
  // The value a pointer at this screen point picks.
  float ValueAt(Vec2 point) const;

  void OnPointerDown(Vec2 point) override;
  void OnPointerDrag(Vec2 point) override;

 private:
  float value_ = 0.0f;
};

}  // namespace engine::ui
