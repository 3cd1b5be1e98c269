#pragma once

#include <algorithm>
#include <string>

#include "engine/ui/sprite.h"

namespace engine::ui {

// A bar showing how far something has got; the player does not move it.
class ProgressBar : public Widget {
 public:
  explicit ProgressBar(std::string name) : Widget(WidgetType::ProgressBar, std::move(name)) {}

  std::string foregroundSprite;
  std::string backgroundSprite;
  FillDirection direction = FillDirection::Horizontal;

  float Value() const { return value_; }
  void SetValue(float value) { value_ = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

 private:
  float value_ = 0.0f;
};

}  // namespace engine::ui
