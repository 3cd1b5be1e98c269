#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace engine::ui {

// A line (or lines, split at '\n') of text drawn in one font.
class Label : public Widget {
 public:
  explicit Label(std::string name) : Widget(WidgetType::Label, std::move(name)) {}

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  // The font the front-end draws with; empty means the interface's main font.
  std::string font;
  int fontSize = 24;
  Alignment alignment = Alignment::Center;

 private:
  std::string text_;
};

}  // namespace engine::ui
