#pragma once

#include "ui/ui_view_controller_qix.h"

// The store: powers (page 0), modifiers (1) and utilities (2). For now it shows the page's
// title (the menu frame's back button leads back); the goods come with the store screens.
class UIInventoryViewControllerQix : public UIViewControllerQix {
 public:
  static constexpr int kPageCount = 3;

  explicit UIInventoryViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/inventory");

  // A page outside 0..2 shows the first.
  void ShowPage(int page);
  int Page() const { return page_; }

 private:
  int page_ = 0;
};
