#pragma once

#include <string_view>

#include "ui/ui_view_controller_qix.h"

class GameController;

// The post-run screen: the weekly page, the objectives page and the statistics page, played
// one after another from the folded run's report, then the bottom panel with menu, store and
// play.
class UIPostGameViewControllerQix : public UIViewControllerQix {
 public:
  explicit UIPostGameViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/post_game");

  GameController* controller = nullptr;

  // Opens on the weekly page (true) or the objectives page.
  void ShowAfterRun(bool weeklyFirst);
};
