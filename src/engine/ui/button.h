#pragma once

#include <string>

#include "engine/ui/control.h"
#include "engine/ui/signal.h"

namespace engine::ui {

class Button : public Control {
 public:
  explicit Button(std::string name) : Control(WidgetType::Button, std::move(name)) {}

  // Pictures for each visual state; the front-end falls back to `normalSprite`.
  std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;

  // Raised when the player clicks an enabled button.
  Signal<Button&> onClick;

  // What a completed press does; a disabled button ignores it. True when it was raised.
  bool Click();
  void OnClick(Vec2 point) override { Click(); }
};

}  // namespace engine::ui
