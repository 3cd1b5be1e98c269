#pragma once

#include "engine/ui/widget.h"

namespace engine::ui {

// A container; its alpha fades everything inside it.
class Panel : public Widget {
 public:
  explicit Panel(std::string name) : Widget(WidgetType::Panel, std::move(name)) {}
};

}  // namespace engine::ui
