/*
 * Fills the labels of the statistics screen from the profile. A constant table pairs label paths
 * with functions that each read one number; Refresh walks that table and then writes the
 * multiplier separately. Showing the screen activates it first and calls Refresh after that, so
 * the numbers are read anew each time it appears.
 */
#include "ui/ui_stat_view_controller_qix.h"

#include "engine/text_format.h"
#include "objectives/objective_types.h"
#include "objectives/objectives_data_updater.h"
#include "profile/game_profile.h"
#include "profile/player_stats.h"
#include "ui/ui_manager_qix.h"

namespace {

// Every value label of the screen and where its number comes from; each row's caption is a
// localised key in the layout.
struct StatRow {
  std::string_view label;
  // A plain function pointer, to which lambdas without captures convert, so the whole table can be
  // constexpr.
  int (*value)(const PlayerStats& player);
};
constexpr StatRow kStatRows[] = {
    {"single_run/LabelHighScore#", [](const PlayerStats& p) { return p.bestScore; }},
    {"single_run/LabelRun#", [](const PlayerStats& p) { return p.bestDistanceScore; }},
    {"single_run/LabelMostCoins#", [](const PlayerStats& p) { return p.bestCoinScore; }},
    {"single_run/LabelMostGems#", [](const PlayerStats& p) { return p.bestSpecialCurrencyScore; }},
    {"lifetime/LabelGames#", [](const PlayerStats& p) { return p.lifetimePlays; }},
    {"lifetime/LabelDistance#", [](const PlayerStats& p) { return p.lifetimeDistance; }},
    // Every coin the runner ever picked up, as the objectives count them (all environments).
    {"lifetime/LabelTotalCoins#",
     [](const PlayerStats&) { return ObjectivesDataUpdater::GetStatForLifetimeObjectiveType(ObjectiveType::CollectCoins, -1); }},
    {"lifetime/LabelTotalGems#", [](const PlayerStats& p) { return p.lifetimeSpecialCurrency; }},
};

}  // namespace

UIStatViewControllerQix::UIStatViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIMenuScreenQix(root, "UIStatViewControllerQix", layout) {
  if (IsLoaded()) Connect("back_button", [this] { GoBack(); });
}

void UIStatViewControllerQix::appear() {
  UIViewControllerQix::appear();
  Refresh();
}

void UIStatViewControllerQix::Refresh() {
  GameProfile* profile = GameProfile::SharedInstance();
  // Without a profile the labels keep the text they had.
  if (profile == nullptr) return;
  const PlayerStats& player = profile->Player();
  // SetText passes over a label that the layout lacks, so such a row is skipped and the others are
  // still written.
  for (const StatRow& row : kStatRows) SetText(row.label, engine::ToText(row.value(player)));
  // The two parts are added, not multiplied: 3 and 2 show as "5x".
  const int multiplier = profile->ChallengeScoreMultiplier + profile->GetPermanentScoreMultiplier();
  SetText("multiplier/value", engine::ToText(multiplier) + "x");
}
