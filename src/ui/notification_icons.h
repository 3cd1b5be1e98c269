#pragma once

#include <string>
#include <vector>

#include "engine/ui/widget.h"
#include "notifications/notification_types.h"

// The badges of one screen: one marker per button number, each a background with a number
// label and an exclamation mark, added to the corner of the button it belongs to. A button
// path that is missing (or empty) leaves that number without a badge.
class NotificationIcons {
 public:
  static constexpr float kBadgeSize = 40.0f;

  NotificationIcons(engine::ui::Widget* screen, const std::vector<std::string>& buttonPaths);

  // Below 0 hides the badge; 0 or above 9 shows the exclamation; 1 to 9 shows the number.
  void SetNotification(int button, int value);
  // Asks the badge service for `screen`'s values; without one every badge stays hidden.
  void ShowFor(UiScreenName screen);

  int curIconValue = -1;
  std::vector<engine::ui::WidgetRef> iconBackgrounds;
  std::vector<engine::ui::WidgetRef> iconLabels;
  std::vector<engine::ui::WidgetRef> iconExclamations;
};
