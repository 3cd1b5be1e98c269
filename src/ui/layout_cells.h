#pragma once

#include <string>
#include <string_view>

#include "engine/ui/widget.h"

// Rows a screen fills at run time (objective cells, world cells) are small layouts of their
// own, loaded once per row under a list and renamed "cell0", "cell1", ...
class LayoutCells {
 public:
  // Loads the layout resource (such as "ui/objective_cell") under `list` as `name`, its
  // labels localised; nothing when the resource cannot be loaded.
  static engine::ui::Widget* Add(engine::ui::Widget& list, std::string_view resource, std::string name);
  // Destroys every row under `list`.
  static void Clear(engine::ui::Widget& list);
};
