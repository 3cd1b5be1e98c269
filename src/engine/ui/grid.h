#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace engine::ui {

// Lays its children out in cells, ordered by their names ("Cell_00000003_..." before
// "Cell_00000010_...") or, when `orderByName` is off, in the order they were added, starting
// at its top-left corner. The layout is recomputed by
// Reposition, and by the interface root's next update after the children changed.
class Grid : public Widget {
 public:
  enum class Arrangement { Horizontal, Vertical };

  explicit Grid(std::string name) : Widget(WidgetType::Grid, std::move(name)) {}

  Arrangement arrangement = Arrangement::Vertical;
  Vec2 cellSize{100.0f, 100.0f};
  // Cells per row (horizontal) or per column (vertical); 0 puts every cell in one line.
  int maxPerLine = 0;
  // Inactive children keep no cell.
  bool hideInactive = true;
  // Off for lists that put their cells in order themselves: names written from signed
  // numbers ("Cell_-0000002_...") do not sort as the numbers do.
  bool orderByName = true;

  void Reposition();
  bool NeedsReposition() const { return dirty_; }

 protected:
  void OnChildrenChanged() override { dirty_ = true; }

 private:
  bool dirty_ = true;
};

}  // namespace engine::ui
