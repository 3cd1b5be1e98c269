/*
 * Places a grid's children in equal cells, running right and down from the top-left corner.
 * Reposition gathers the cells, sorts them if asked, then overwrites each one's anchor and
 * position.
 */
#include "engine/ui/grid.h"

#include <algorithm>
#include <vector>

namespace engine::ui {

void Grid::Reposition() {
  std::vector<Widget*> cells;
  cells.reserve(Children().size());
  for (const auto& child : Children()) {
    if (child->IsDestroyed() || (hideInactive && !child->ActiveSelf())) continue;
    cells.push_back(child.get());
  }
  if (orderByName) {
    std::stable_sort(cells.begin(), cells.end(), [](const Widget* a, const Widget* b) { return a->Name() < b->Name(); });
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int index = static_cast<int>(i);
    const int line = maxPerLine > 0 ? index / maxPerLine : 0;
    const int along = maxPerLine > 0 ? index % maxPerLine : index;
    const bool horizontal = arrangement == Arrangement::Horizontal;
    const float column = static_cast<float>(horizontal ? along : line);
    const float row = static_cast<float>(horizontal ? line : along);
    Widget& cell = *cells[i];
    cell.SetAnchor({0.0f, 1.0f});
    // Each cell's pivot sits at its cell's centre, whatever pivot the cell was authored with.
    cell.position = {column * cellSize.x + cellSize.x * 0.5f, -(row * cellSize.y + cellSize.y * 0.5f)};
    // Offsets the pivot so that the cell's middle, not its pivot, lands on the centre.
    cell.position += (cell.pivot - Vec2{0.5f, 0.5f}) * cell.size;
  }
  dirty_ = false;
}

}  // namespace engine::ui
