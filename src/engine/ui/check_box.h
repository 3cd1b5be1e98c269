#pragma once

#include <string>

#include "engine/ui/control.h"
#include "engine/ui/signal.h"

namespace engine::ui {

// A tick box. Boxes sharing a non-zero `group` in the same tree act as radio buttons:
// switching one on switches the others off.
class CheckBox : public Control {
 public:
  explicit CheckBox(std::string name) : Control(WidgetType::CheckBox, std::move(name)) {}

  int group = 0;
  // In a group, a click on the box that is on switches it off only when this is set.
  bool optionCanBeNone = false;
  std::string checkSprite;

  // Raised with the new value whenever it changes.
  Signal<CheckBox&, bool> onChange;

  bool Value() const { return value_; }
  void SetValue(bool value);
  // Sets the value without telling anyone or touching the group (layout loading).
  void SetValueSilently(bool value) { value_ = value; }

  // Toggles as a click does; false when the box is disabled or the click changes nothing.
  bool Toggle();
  void OnClick(Vec2 point) override { Toggle(); }

 private:
  bool value_ = false;
};

// Leaves at most one box on per group under `top` (the first in draw order wins); returns
// how many boxes it switched off.
int NormaliseRadioGroups(Widget& top);

}  // namespace engine::ui
