#pragma once

#include <string_view>

#include "ui/advert_choice.h"

class AdsCaller;

namespace game {

// The screens' advert moments answered by the advertising component, in one table: the
// pause button takes the banner away and offers an interstitial, the unpause, the yes to
// leaving and the post-run screen closing take the large banner away, the home button, the
// card-flip screen, every main-menu button and the post-run menu button offer an
// interstitial, and the post-run screen opening does both.
class ScreenAdverts : public AdvertChoice {
 public:
  explicit ScreenAdverts(AdsCaller& ads) : ads_(ads) {}

  void AfterMenuButton(std::string_view buttonName) override;
  void AtMoment(AdvertMoment moment) override;
  bool IsRewardedVideoReady() const override;
  void ShowRewardedVideo(RewardedVideo video) override;

 private:
  AdsCaller& ads_;
};

}  // namespace game
