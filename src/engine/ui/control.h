#pragma once

#include "engine/ui/widget.h"

namespace engine::ui {

enum class VisualState { Normal, Hover, Pressed, Disabled };

// A widget the player operates: it can be switched off (greyed, ignoring the pointer) and
// shows whether the pointer hovers or presses it.
class Control : public Widget {
 public:
  Control(WidgetType type, std::string name) : Widget(type, std::move(name)) { interactive = true; }

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  VisualState State() const {
    if (!enabled_) return VisualState::Disabled;
    if (pressed_ && hovered_) return VisualState::Pressed;
    return hovered_ ? VisualState::Hover : VisualState::Normal;
  }

  void OnPointerEnter() override { hovered_ = true; }
  void OnPointerExit() override { hovered_ = false; }
  void OnPointerDown(Vec2 point) override { pressed_ = enabled_; }
  void OnPointerUp(Vec2 point) override { pressed_ = false; }

 private:
  bool enabled_ = true;
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace engine::ui
