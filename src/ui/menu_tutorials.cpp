/*
 * Shows menu hints and remembers which have been shown. SendEvent skips an id already in the list,
 * asks Show to put up its dialog and records the id only if Show succeeds, so a hint that could
 * not appear gets another chance at the next event. The list is kept in the player preferences as
 * comma-separated ids, read once at construction and rewritten after each new entry.
 */
#include "ui/menu_tutorials.h"

#include <algorithm>
#include <charconv>

#include "common/kx.h"
#include "engine/player_prefs.h"
#include "profile/game_profile.h"
#include "ui/ui_confirm_dialog_qix.h"
#include "ui/ui_inventory_view_controller_qix.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_okay_dialog_qix.h"
#include "ui/ui_post_game_view_controller_qix.h"

namespace {

// Follows the plain hints' ids 0 to 3. Show tests those first, so a fifth entry in kHintKeys would
// take over this id.
constexpr int kPostRunEvent = 4;

// The plain hints, by event id.
constexpr std::string_view kHintKeys[] = {
    "Tut_Menu_Powerup",
    "Tut_Menu_ModifierPrompt_Desc",
    "Tut_Menu_UtilitiesPrompt_Desc",
    "Tut_Menu_ModifierPurchase",
};

}  // namespace

MenuTutorials::MenuTutorials(UIManagerQix& screens) : screens_(screens) {
  bool damaged = false;
  menuTutorialsActivated = ParseList(engine::PlayerPrefs::GetString(kStoredKey), &damaged);
  if (damaged) KX::WARN("MenuTutorials: the stored list of hints shown is damaged; every hint shows again");
}

std::vector<int> MenuTutorials::ParseList(std::string_view text, bool* damaged) {
  std::vector<int> ids;
  if (damaged != nullptr) *damaged = false;
  if (text.empty()) return ids;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    int id = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), id);
    // The whole item has to be a number that fits an int. "0,4" gives 0 and 4, while "0,,4", "0,"
    // and "0,x" discard the entire list, including ids already read.
    if (item.empty() || error != std::errc() || end != item.data() + item.size()) {
      if (damaged != nullptr) *damaged = true;
      return {};
    }
    ids.push_back(id);
    if (comma == std::string_view::npos) return ids;
    text.remove_prefix(comma + 1);
  }
}

std::string MenuTutorials::WriteList(const std::vector<int>& ids) {
  std::string text;
  for (const int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
  return text;
}

bool MenuTutorials::WasShown(int id) const {
  return std::find(menuTutorialsActivated.begin(), menuTutorialsActivated.end(), id) != menuTutorialsActivated.end();
}

void MenuTutorials::SendEvent(int id) {
  if (WasShown(id)) return;
  if (Show(id)) Record(id);
}

// True means a dialog was asked to show, which is what lets SendEvent record the id.
bool MenuTutorials::Show(int id) {
  if (id >= 0 && id < static_cast<int>(std::size(kHintKeys))) {
    if (!screens_.okayDialog) return false;
    screens_.okayDialog->ShowOkayDialog(std::string(kHintKeys[id]), "Btn_Ok");
    return true;
  }
  if (id != kPostRunEvent) return false;
  GameProfile* profile = GameProfile::SharedInstance();
  // Without the coins the hint waits for a later run.
  if (profile == nullptr || profile->Player().coinCount < kPostRunCoins || !screens_.confirmDialog) return false;
  screens_.confirmDialog->onPositiveResponse.Connect([this] { OfferModifiers(); });
  screens_.confirmDialog->ShowConfirmDialog("Tut_Menu_PostRun", "Btn_No", "Btn_Yes");
  return true;
}

void MenuTutorials::OfferModifiers() {
  if (!screens_.inventoryVC) return;
  // The page is chosen before ShowScreen, so the inventory can open on it.
  screens_.inventoryVC->LoadThisPageNextTime(UIInventoryViewControllerQix::kArtifactsPage);
  UIManagerQix::HideIfShowing(screens_.postGameVC.get());
  screens_.ShowScreen(*screens_.inventoryVC);
}

void MenuTutorials::Record(int id) {
  menuTutorialsActivated.push_back(id);
  engine::PlayerPrefs::SetString(kStoredKey, WriteList(menuTutorialsActivated));
}
