#pragma once

#include <string_view>

#include "ui/notification_icons.h"
#include "ui/ui_view_controller_qix.h"

// The main menu: a grid of buttons, each named after what it opens. Every press is handled
// by its button's name, then the advertising side may have its moment.
class UIMainMenuViewControllerQix : public UIViewControllerQix {
 public:
  explicit UIMainMenuViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/main_menu");

  // The action of the button with this object name; an unknown name does nothing.
  void OnButtonClick(std::string_view buttonName);
  // Shows the menu with its badges.
  void appear() override;
  // The badges as the notification service has them now.
  void RefreshBadges();

 private:
  NotificationIcons badges_;
};
