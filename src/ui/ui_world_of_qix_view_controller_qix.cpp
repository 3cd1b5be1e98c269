/*
 * Runs a screen with two tabs, one for environments and one for characters. ShowTab is the way in:
 * it activates the screen, picks the page, rebuilds both lists and updates the badges. The
 * environment cells are built here from the manager's list, while a UICharacterList looks after
 * the character cells. Pressing one of the first two environment cells can start the download
 * prompts, which rebuild the lists again when they end.
 */
#include "ui/ui_world_of_qix_view_controller_qix.h"

#include "notifications/notification_system.h"

#include <string>

#include "common/kx.h"
#include "engine/ui/button.h"
#include "profile/game_profile.h"
#include "track/environment_set_manager.h"
#include "localisation/localization.h"
#include "ui/layout_cells.h"
#include "ui/ui_character_list.h"
#include "ui/ui_manager_qix.h"

namespace {

constexpr std::string_view kCellLayout = "ui/world_cell";

struct TabPage {
  int tab;
  std::string_view button;
  std::string_view page;
};
// Wiring and page switching both loop over this table. A further tab would also need a case in
// ShowTab, which turns unknown numbers into the environments tab.
constexpr TabPage kTabs[] = {
    {UIWorldOfQixViewControllerQix::kEnvironmentsTab, "tabs/environments", "environments"},
    {UIWorldOfQixViewControllerQix::kCharactersTab, "tabs/characters", "characters"},
};

std::string CellName(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }

}  // namespace

UIWorldOfQixViewControllerQix::UIWorldOfQixViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIMenuScreenQix(root, "UIWorldOfQixViewControllerQix", layout),
      badges_(Screen(), {"tabs/environments", "tabs/characters"}),
      characters_(std::make_unique<UICharacterList>(*this, Part("characters/scroll/grid"), root)) {
  Wire();
  // Only the character cells are refreshed here; the environment cells get their words through
  // SetKey and follow the language by themselves.
  languageListener_ = Localization::SharedInstance().onLanguageChanged.Connect([this] { characters_->RefreshAllCells(); });
}

UIWorldOfQixViewControllerQix::~UIWorldOfQixViewControllerQix() {
  // The listener captures this object, so it is removed before the members it uses are destroyed.
  Localization::SharedInstance().onLanguageChanged.Disconnect(languageListener_);
}

void UIWorldOfQixViewControllerQix::Wire() {
  if (!IsLoaded()) return;
  for (const TabPage& entry : kTabs) Connect(entry.button, [this, tab = entry.tab] { ShowTab(tab); });
  Connect("back_button", [this] { GoBack(); });
}

void UIWorldOfQixViewControllerQix::ShowTab(int tab) {
  tab_ = tab == kCharactersTab ? kCharactersTab : kEnvironmentsTab;
  // The base version is named because this class's own appear would lead back to ShowTab. It
  // activates every child, both pages included, so the page is chosen after it.
  UIViewControllerQix::appear();
  for (const TabPage& entry : kTabs) {
    SetShown(entry.page, entry.tab == tab_);
  }
  RefreshLists();
  // The screen shows every environment at once: all of them count as seen; the characters
  // tab is the new feature the marker pointed at.
  if (NotificationSystem* badges = NotificationSystem::SharedInstance) {
    // The refresh comes before the clearing, so a marker that it sets again is still removed by
    // this visit.
    badges->RefreshAllNotifications();
    badges->ClearNotification(NotificationType::Land, 0);
    if (tab_ == kCharactersTab) badges->ClearCharactersNewFeatureNotification();
  }
  // Comes last, so the badges are drawn from the notifications as the clearing left them.
  badges_.ShowFor(UiScreenName::WORLDOFQIX);
}

namespace {

// The set's localised title key; its code where the set's record has none.
std::string TitleKeyOf(const std::string& setCode) {
  const EnvironmentSetData* set = EnvironmentSetManager::SharedInstance().ForCode(setCode);
  return set != nullptr && !set->Title.empty() ? set->Title : setCode;
}

}  // namespace

void UIWorldOfQixViewControllerQix::RefreshLists() {
  FillEnvironments();
  FillCharacters();
}

void UIWorldOfQixViewControllerQix::FillEnvironments() {
  engine::ui::Widget* list = Part("environments/list");
  if (list == nullptr) return;
  // The old cells go first; otherwise each refresh would add another set with the same names.
  LayoutCells::Clear(*list);
  const EnvironmentSetManager& manager = EnvironmentSetManager::SharedInstance();
  const auto& sets = manager.BootstrapList();
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const int index = static_cast<int>(i);
    const std::string name = CellName("cell", index);
    engine::ui::Widget* cell = LayoutCells::Add(*list, kCellLayout, name);
    if (cell == nullptr) return;
    // The cell's name completes the path, as in "environments/list/cell0", by which its title,
    // status and button are found.
    const std::string path = "environments/list/" + name;
    SetKey(path + "/title", TitleKeyOf(sets[i].SetCode));
    SetKey(path + "/status", manager.IsLocallyAvailable(sets[i].SetCode) ? "Lbl_Installed" : "Lbl_Download_Cap");
    // The cell itself is the button, and its index is copied into the handler because the loop
    // variable is gone by the time of a click.
    Connect(path, [this, index] { OnEnvironmentCellPressed(index); });
  }
}

void UIWorldOfQixViewControllerQix::FillCharacters() { characters_->Refresh(); }

void UIWorldOfQixViewControllerQix::OnEnvironmentCellPressed(int index) {
  // The first cell asks for the high-resolution art, the second for the environments; both
  // without the closing notice. The list is shown afresh now and again when the prompts end.
  if (UIManagerQix* manager = UIManagerQix::SharedInstance; manager != nullptr && index <= 1) {
    const bool environments = index == 1;
    // Index 0 passes false and true as the first two arguments, index 1 passes true and false.
    manager->StartDownloadPrompts(environments, !environments, true, [this] {
      // The prompts may end after the player has left, so the lists are rebuilt only if the screen
      // still shows.
      if (IsShowing()) RefreshLists();
    });
  }
  RefreshLists();
}
