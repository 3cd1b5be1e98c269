#pragma once

#include <cstdint>
#include <memory>

#include "ui/notification_icons.h"
#include "ui/ui_menu_screen_qix.h"

class UICharacterList;

// The world screen: the environment sets, installed or to download (tab 0), and the characters
// to buy or to choose (tab 1).
class UIWorldOfQixViewControllerQix : public UIMenuScreenQix {
 public:
  enum Tab { kEnvironmentsTab = 0, kCharactersTab = 1 };

  explicit UIWorldOfQixViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/world");
  ~UIWorldOfQixViewControllerQix() override;

  // Shows the screen on a tab: 0 environments, 1 characters (anything else: environments).
  void ShowTab(int tab);
  void appear() override { ShowTab(kEnvironmentsTab); }

  // Rebuilds both lists from the environment index and the profile's characters.
  void RefreshLists();
  UICharacterList& Characters() { return *characters_; }

 private:
  void Wire();
  void FillEnvironments();
  void FillCharacters();
  void OnEnvironmentCellPressed(int index);

  // The tabs' badges: environments to download, characters to buy (or the new feature).
  NotificationIcons badges_;
  int tab_ = kEnvironmentsTab;
  std::unique_ptr<UICharacterList> characters_;
  std::uint32_t languageListener_ = 0;
};
