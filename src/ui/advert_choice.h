#pragma once

#include <string_view>

// Where the menus let an advert in: after every main-menu button, the advertising side may
// choose to show an interstitial. The menus only say when; the choice is the adverts'.
class AdvertChoice {
 public:
  virtual ~AdvertChoice() = default;
  // `buttonName` is the main-menu button just handled ("StatsButton").
  virtual void AfterMenuButton(std::string_view buttonName) = 0;
};
