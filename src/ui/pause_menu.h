#pragma once

#include <string>

#include "engine/ui/widget.h"

class GamePlayer;

// The objectives part of the HUD's pause menu: while the run is paused the player sees the
// three current objective slots, each as its localised title with the progress made so far
// (this run's included).
class PauseMenu {
 public:
  static constexpr int kSlotCount = 3;

  // `panel` is the HUD's pause panel; its "objectives" part holds "objective_0" .. "_2".
  explicit PauseMenu(engine::ui::Widget* panel) : panel_(panel) {}

  // Fills in and shows the objectives; nothing while the runner is dying or dead (false).
  bool ShowPauseMenu(const GamePlayer& runner);
  void ShowObjectives();
  void HideObjectives();

  // A slot's line: "<title> <progress>/<target>", empty for an empty slot.
  static std::string ObjectiveLine(int slot);

 private:
  void FillObjectives();

  engine::ui::WidgetRef panel_;
};
