#pragma once

#include <algorithm>
#include <string>

#include "engine/ui/widget.h"

namespace engine::ui {

enum class FillDirection { Horizontal, Vertical, Radial360 };

// A picture from an atlas, optionally drawn only in part: a meter fills by `FillAmount`.
class Sprite : public Widget {
 public:
  explicit Sprite(std::string name) : Widget(WidgetType::Sprite, std::move(name)) {}

  // Empty atlas means the interface's main atlas.
  std::string atlas;
  std::string spriteName;
  FillDirection fillDirection = FillDirection::Horizontal;
  // Fills from the right (or top, or counter-clockwise) instead.
  bool fillInvert = false;

  float FillAmount() const { return fill_; }
  // Kept within 0..1; a value that is not a number empties the picture.
  void SetFillAmount(float amount) { fill_ = amount == amount ? std::clamp(amount, 0.0f, 1.0f) : 0.0f; }

 private:
  float fill_ = 1.0f;
};

}  // namespace engine::ui
