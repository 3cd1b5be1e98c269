#pragma once

#include <cstdint>
#include <string_view>

// The screens' moments the advertising side may answer: the run paused and resumed, the
// home button and the yes to leaving, the post-run screen opening and closing, and the
// card-flip screen opening.
enum class AdvertMoment : std::uint8_t {
  RunPaused,
  RunUnpaused,
  HomePressed,
  QuitConfirmed,
  PostRunOpened,
  PostRunClosed,
  CardFlipsOpened,
};

// What a rewarded video is asked for: the save-me offer's continuation, or the menu frame's
// free coins.
enum class RewardedVideo : std::uint8_t { SaveMe, FreeCoins };

// Where the screens let an advert in: after every main-menu button the advertising side may
// choose to show an interstitial, and the save-me offer and the menu frame offer a rewarded
// video when one is ready. The screens only say when; the choice is the adverts'.
class AdvertChoice {
 public:
  virtual ~AdvertChoice() = default;
  // `buttonName` is the button just handled ("StatsButton", "PostGameMenu").
  virtual void AfterMenuButton(std::string_view buttonName) = 0;
  virtual void AtMoment(AdvertMoment moment) = 0;
  // A rewarded video can be shown now.
  virtual bool IsRewardedVideoReady() const = 0;
  // Plays a rewarded video for `video`. A continuation watched to its end stores "CR" = 1,
  // which the save-me offer reads while it waits for it; free coins are paid by the
  // advertising side.
  virtual void ShowRewardedVideo(RewardedVideo video) = 0;
};
