#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/signal.h"

namespace engine::ui {

// A button showing the chosen item; a click opens the item list below it, a click on an
// item chooses it and closes the list.
class PopupList : public Control {
 public:
  explicit PopupList(std::string name) : Control(WidgetType::PopupList, std::move(name)) {}

  std::vector<std::string> items;

  // Raised with the chosen item whenever the selection changes.
  Signal<PopupList&, const std::string&> onChange;

  // -1 when nothing is chosen.
  int Selection() const { return selection_; }
  // The chosen item's text, empty when nothing is chosen.
  const std::string& SelectedItem() const;
  // False (and no change) for an index outside the items.
  bool Select(int index);
  bool Select(std::string_view item);

  bool IsOpen() const { return open_; }
  void Open() { open_ = IsEnabled() && !items.empty(); }
  void Close() { open_ = false; }
  // Each item's row while the list is open, stacked downwards from the widget, one widget
  // height each.
  Rect ItemRect(int index) const;

  bool HitsPoint(Vec2 point) const override;
  void OnClick(Vec2 point) override;

 private:
  int selection_ = -1;
  bool open_ = false;
};

}  // namespace engine::ui
