/*
 * Turns a press on a main menu button into a move to another screen through the shared screen
 * manager. One table pairs button names with actions; the constructor connects each name in it,
 * and OnButtonClick looks the name up again and runs the action. Actions for screens with several
 * pages also pick the page, and do nothing when the manager has no such screen. Badges are redrawn
 * at each appearance and on request.
 */
#include "ui/ui_main_menu_view_controller_qix.h"

#include "common/kx.h"
#include "ui/advert_choice.h"
#include "ui/content_delivery_status.h"
#include "ui/ui_inventory_view_controller_qix.h"
#include "ui/ui_leaderboard_view_controller_qix.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_objectives_view_controller_qix.h"
#include "ui/ui_okay_dialog_qix.h"
#include "ui/ui_settings_view_controller_qix.h"
#include "ui/ui_stat_view_controller_qix.h"
#include "ui/ui_world_of_qix_view_controller_qix.h"

namespace {

void ShowStore(UIManagerQix& m, int page) {
  if (!m.inventoryVC) return;
  // The page is left for the next showing to pick up, so it must be set before ShowScreen makes
  // the store appear.
  m.inventoryVC->LoadThisPageNextTime(page);
  m.ShowScreen(*m.inventoryVC);
}

void ShowObjectives(UIManagerQix& m, int page) {
  if (!m.ObjectivesVC) return;
  m.ShowScreen(*m.ObjectivesVC);
  // Here the page is chosen after the screen has appeared, the reverse of the store.
  m.ObjectivesVC->ShowPage(page);
}

void ShowWorld(UIManagerQix& m, int tab) {
  if (!m.worldOfQixVC) return;
  m.ShowScreen(*m.worldOfQixVC);
  m.worldOfQixVC->ShowTab(tab);
}

void MoreGames(UIManagerQix& m) {
  // The other games' page needs the network; with it, this build has none to show.
  if (m.Content().HasConnection()) return;
  if (m.okayDialog) m.okayDialog->ShowOkayDialog("Msg_NeedConnect", "Btn_Ok");
}

struct ButtonAction {
  std::string_view name;
  void (*action)(UIManagerQix&);
};

// The store numbers match its Page enum: 0 powers, 1 artifacts, 2 consumables. The lambdas capture
// nothing, so they convert to plain function pointers and the table can be constexpr.
constexpr ButtonAction kButtons[] = {
    {"UpgradesButton", [](UIManagerQix& m) { ShowStore(m, 0); }},
    {"AbilitiesButton", [](UIManagerQix& m) { ShowStore(m, 1); }},
    {"UtilitiesButton", [](UIManagerQix& m) { ShowStore(m, 2); }},
    {"ChallengesButton", [](UIManagerQix& m) { ShowObjectives(m, 0); }},
    {"LegendaryChallengesButton", [](UIManagerQix& m) { ShowObjectives(m, 2); }},
    {"TeamChallengesButton", [](UIManagerQix& m) { ShowObjectives(m, 3); }},
    {"StatsButton", [](UIManagerQix& m) { if (m.statsVC) m.ShowScreen(*m.statsVC); }},
    {"SettingsButton", [](UIManagerQix& m) { if (m.settingsVC) m.ShowScreen(*m.settingsVC); }},
    {"WorldofQixButton", [](UIManagerQix& m) { ShowWorld(m, 0); }},
    {"CharactersButton", [](UIManagerQix& m) { ShowWorld(m, 1); }},
    {"LeaderboardsButton", [](UIManagerQix& m) { if (m.leaderboardVC) m.ShowScreen(*m.leaderboardVC); }},
    {"MoreGamesButton", MoreGames},
};

}  // namespace

UIMainMenuViewControllerQix::UIMainMenuViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIViewControllerQix(root, "UIMainMenuViewControllerQix", layout),
      // Badge numbers in the order of the main menu's badge table; the store's sale badges
      // sit on the utilities button, the character sale on the characters button.
      badges_(Screen(), {"UpgradesButton", "ChallengesButton", "LeaderboardsButton", "StatsButton", "WorldofQixButton",
                         "CharactersButton", "UtilitiesButton", "", ""}) {
  for (const ButtonAction& button : kButtons) {
    // The captured view points at a string literal in the table, so it stays valid for as long as
    // the button can be pressed.
    Connect(button.name, [this, name = button.name] { OnButtonClick(name); });
  }
}

void UIMainMenuViewControllerQix::appear() {
  UIViewControllerQix::appear();
  RefreshBadges();
}

void UIMainMenuViewControllerQix::RefreshBadges() { badges_.ShowFor(UiScreenName::MAIN); }

void UIMainMenuViewControllerQix::OnButtonClick(std::string_view buttonName) {
  UIManagerQix* manager = UIManagerQix::SharedInstance;
  if (manager == nullptr) return;
  for (const ButtonAction& button : kButtons) {
    if (button.name != buttonName) continue;
    button.action(*manager);
    // This follows any button found in the table, even when its action had no screen to show; an
    // unknown name falls through to the warning instead.
    manager->Adverts().AfterMenuButton(buttonName);
    return;
  }
  KX::WARN("UIMainMenuViewControllerQix: no action for button {0}", buttonName);
}
