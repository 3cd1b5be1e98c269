#pragma once

#include <vector>

#include "notifications/notification_types.h"

// The badged counts a screen's button table is computed from (cleared items left out).
struct BadgeCounts {
  int powerups = 0;
  int modifiers = 0;
  int consumables = 0;
  bool landDownloadable = false;
  int characters = 0;
  int charactersNewFeature = 0;
  int artifactSales = 0;
  int consumableSales = 0;
  int powerupSales = 0;
  int characterSales = 0;
  int oneShots[kOneShotNotificationTypeCount] = {};

  int OneShot(OneShotNotificationType type) const { return oneShots[static_cast<int>(type)]; }
  int Store() const { return powerups + modifiers + consumables; }
  int Sales() const { return artifactSales + consumableSales + powerupSales; }
  int Completed() const;
  int Moves() const;
  int Total() const;

  // The value of each button of `screen`, by button number: below 0 hides the badge, 0 shows
  // the exclamation, 1 to 9 the number, above 9 the exclamation again.
  std::vector<int> ButtonValues(UiScreenName screen) const;
  // A challenge button: the completed count when any, else the exclamation for new ones.
  static int ChallengeValue(int completed, int fresh);
};
