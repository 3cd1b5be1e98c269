/*
 * Fills the objectives part of the pause panel with one text line per slot and shows or hides that
 * part. ShowPauseMenu fills before it shows, so the lines are read afresh from PlayerObjectives at
 * each pause. The panel and its children are looked up on each call, and a missing one is skipped.
 */
#include "ui/pause_menu.h"

#include <algorithm>

#include "engine/text_format.h"
#include "engine/ui/label.h"
#include "localisation/localization.h"
#include "localisation/ui_localize.h"
#include "objectives/player_objectives.h"
#include "run/game_player.h"

bool PauseMenu::ShowPauseMenu(const GamePlayer& runner) {
  if (runner.dying || runner.IsDead) return false;
  FillObjectives();
  ShowObjectives();
  return true;
}

void PauseMenu::ShowObjectives() {
  if (engine::ui::Widget* panel = panel_.Get()) {
    if (engine::ui::Widget* objectives = panel->Find("objectives")) objectives->SetActive(true);
  }
}

void PauseMenu::HideObjectives() {
  if (engine::ui::Widget* panel = panel_.Get()) {
    if (engine::ui::Widget* objectives = panel->Find("objectives")) objectives->SetActive(false);
  }
}

std::string PauseMenu::ObjectiveLine(int slot) {
  const ObjectiveRef objective = PlayerObjectives::GetActiveObjectiveFromIndex(slot);
  if (!objective) return {};
  const ConditionProtoData* condition = objective->FirstCondition();
  const int target = condition != nullptr ? std::max(condition->_statValue, 0) : 0;
  // Progress is capped for display: 12 with target 10 gives "10/10", and an objective without a
  // condition gives "0/0".
  const int progress = std::clamp(PlayerObjectives::GetObjectiveProgressDuringRun(objective.get()), 0, target);
  return engine::Format("{0} {1}/{2}", Localization::SharedInstance().Get(objective->_title.value_or("")), progress,
                        target);
}

void PauseMenu::FillObjectives() {
  engine::ui::Widget* panel = panel_.Get();
  if (panel == nullptr) return;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    auto* label = panel->Find<engine::ui::Label>("objectives/objective_" + engine::ToText(slot));
    if (label == nullptr) continue;
    // The label's own localisation is switched off so that it does not replace the line written
    // next.
    if (auto* words = label->GetComponent<UILocalize>()) words->SetEnabled(false);
    label->SetText(ObjectiveLine(slot));
  }
}
