/*
 * Turns pointer positions into a value from 0 to 1. Press and drag share one path: ValueAt
 * measures along the bar, then SetValue clamps, snaps and raises `onChange` if the value differs.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Slider::SetValue(float value) {
  if (std::isnan(value)) return;
  value = std::clamp(value, 0.0f, 1.0f);
  if (numberOfSteps >= 2) {
    const float stops = static_cast<float>(numberOfSteps - 1);
    // With 5 steps, 0.6 * 4 = 2.4 rounds to 2 and gives 0.5.
    value = std::round(value * stops) / stops;
  }
  if (value == value_) return;
  // Stored before raising, so a handler that sets the same value again stops at the check above.
  value_ = value;
  onChange.Raise(*this, value_);
}

float Slider::ValueAt(Vec2 point) const {
  const Rect rect = WorldRect();
  const bool vertical = direction == FillDirection::Vertical;
  const float length = vertical ? rect.Size().y : rect.Size().x;
  // A bar without length keeps its value instead of dividing by zero.
  if (length <= 0.0f) return value_;
  const float along = vertical ? point.y - rect.min.y : point.x - rect.min.x;
  return std::clamp(along / length, 0.0f, 1.0f);
}

void Slider::OnPointerDown(Vec2 point) {
  Control::OnPointerDown(point);
  if (IsEnabled()) SetValue(ValueAt(point));
}

void Slider::OnPointerDrag(Vec2 point) {
  if (IsEnabled()) SetValue(ValueAt(point));
}

}  // namespace engine::ui
