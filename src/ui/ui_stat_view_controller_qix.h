#pragma once

#include "ui/ui_menu_screen_qix.h"

// The statistics screen: the score multiplier, the best single run and the lifetime totals.
class UIStatViewControllerQix : public UIMenuScreenQix {
 public:
  explicit UIStatViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/stats");

  // Shows the screen with the profile's values as they are now.
  void appear() override;
  // The back key leads to the main menu.

  // Writes the profile's values into the screen's labels.
  void Refresh();
  using UIViewControllerQix::Refresh;

 private:
};
