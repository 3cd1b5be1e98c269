#pragma once

#include <string_view>

#include "engine/ui/signal.h"
#include "ui/ui_view_controller_qix.h"

class GameController;

// The card-flip screen after a run in which the player holds chance tokens: face-down cards,
// one opened per token, more for banked coins at a doubling price. Leaving it raises `onLeft`
// (the manager folds the run and opens the post-run screen).
class UIGatchaViewControllerQix : public UIViewControllerQix {
 public:
  explicit UIGatchaViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/gatcha");

  // Set by the manager before `appear`: the chance tokens brought from the run.
  int availableCards = 0;
  // The run whose result the prizes change (its runner's coins and score).
  GameController* controller = nullptr;

  void appear() override;
  engine::ui::Signal<> onLeft;
};
