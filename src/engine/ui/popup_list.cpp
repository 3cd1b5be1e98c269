/*
 * Tracks the chosen index and the open flag of a drop-down. HitsPoint counts the open rows as part
 * of the widget, so clicks on them reach OnClick, which turns the row into a Select and so into
 * `onChange`.
 */
#include "engine/ui/popup_list.h"

namespace engine::ui {

const std::string& PopupList::SelectedItem() const {
  static const std::string kNothing;
  // Checked on each read because `items` is public and may shrink after a choice.
  return selection_ >= 0 && selection_ < static_cast<int>(items.size()) ? items[selection_] : kNothing;
}

bool PopupList::Select(int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) return false;
  // Choosing the current item again succeeds without raising the signal.
  if (index != selection_) {
    selection_ = index;
    onChange.Raise(*this, items[index]);
  }
  return true;
}

bool PopupList::Select(std::string_view item) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    // With duplicate texts the first one wins.
    if (items[i] == item) return Select(static_cast<int>(i));
  }
  return false;
}

Rect PopupList::ItemRect(int index) const {
  const Rect rect = WorldRect();
  const float rowHeight = rect.Size().y;
  // Y grows upwards: for a widget spanning 100 to 120, row 0 is 80 to 100 and row 1 is 60 to 80.
  const float top = rect.min.y - rowHeight * static_cast<float>(index);
  return {{rect.min.x, top - rowHeight}, {rect.max.x, top}};
}

bool PopupList::HitsPoint(Vec2 point) const {
  if (WorldRect().Contains(point)) return true;
  if (!open_) return false;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (ItemRect(i).Contains(point)) return true;
  }
  return false;
}

void PopupList::OnClick(Vec2 point) {
  if (!IsEnabled()) return;
  if (open_) {
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      if (ItemRect(i).Contains(point)) {
        // Closed before Select, so a handler of `onChange` sees a closed list and may open it
        // again.
        Close();
        Select(i);
        return;
      }
    }
    Close();
    return;
  }
  Open();
}

}  // namespace engine::ui
