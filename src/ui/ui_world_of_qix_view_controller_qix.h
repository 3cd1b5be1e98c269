#pragma once

#include "ui/ui_view_controller_qix.h"

// The world screen: the environment sets, installed or to download (tab 0), and the characters
// (tab 1).
class UIWorldOfQixViewControllerQix : public UIViewControllerQix {
 public:
  explicit UIWorldOfQixViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/world");

  // Shows the screen on a tab: 0 environments, 1 characters.
  void ShowTab(int tab);
};
