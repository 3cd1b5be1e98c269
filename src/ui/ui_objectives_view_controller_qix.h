#pragma once

#include "ui/ui_view_controller_qix.h"

// The objectives screen: the current slots with the daily objective (page 0), weekly (1),
// legendary (2) and team (3) challenges.
class UIObjectivesViewControllerQix : public UIViewControllerQix {
 public:
  explicit UIObjectivesViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/objectives");

  // Shows the screen on a page: 0 current, 1 weekly, 2 legendary, 3 team.
  void ShowPage(int page);
};
