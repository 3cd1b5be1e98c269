#pragma once

#include <string_view>

// Where the screens let an advert in: after every main-menu button the advertising side may
// choose to show an interstitial, and the save-me offers a rewarded video when one is ready.
// The screens only say when; the choice is the adverts'.
class AdvertChoice {
 public:
  virtual ~AdvertChoice() = default;
  // `buttonName` is the button just handled ("StatsButton", "PostGameMenu").
  virtual void AfterMenuButton(std::string_view buttonName) = 0;
  // A rewarded video can be shown now.
  virtual bool IsRewardedVideoReady() const = 0;
  // Plays the rewarded video; a video watched to its end stores "CR" = 1, which the save-me
  // offer reads while it waits for it.
  virtual void ShowRewardedVideo() = 0;
};
