/*
 * Turns the screens' advert moments into calls on the advertising component, with a table deciding
 * which calls each moment makes. Menu buttons and rewarded videos bypass the table.
 */
#include "game/screen_adverts.h"

#include "ads/ads_caller.h"

namespace game {

namespace {

struct MomentRow {
  AdvertMoment moment;
  bool removeBanner;
  bool removeLargeBanner;
  bool offerInterstitial;
};

constexpr MomentRow kMoments[] = {
    {AdvertMoment::RunPaused, true, false, true},
    {AdvertMoment::RunUnpaused, false, true, false},
    {AdvertMoment::HomePressed, false, false, true},
    {AdvertMoment::QuitConfirmed, false, true, false},
    {AdvertMoment::PostRunOpened, true, false, true},
    {AdvertMoment::PostRunClosed, false, true, false},
    {AdvertMoment::CardFlipsOpened, false, false, true},
};

}  // namespace

void ScreenAdverts::AfterMenuButton(std::string_view) { ads_.Show_Ad_Choice(); }

// A moment without a row does nothing. Banners go before the interstitial is offered: RunPaused
// calls RemoveBanner, then Show_Ad_Choice.
void ScreenAdverts::AtMoment(AdvertMoment moment) {
  for (const MomentRow& row : kMoments) {
    if (row.moment != moment) continue;
    if (row.removeBanner) ads_.RemoveBanner();
    if (row.removeLargeBanner) ads_.RemoveLargeBanner();
    if (row.offerInterstitial) ads_.Show_Ad_Choice();
    return;
  }
}

bool ScreenAdverts::IsRewardedVideoReady() const { return ads_.IsRewardedVideoReady(); }

void ScreenAdverts::ShowRewardedVideo(RewardedVideo video) {
  // Only SaveMe earns a continue; another video value falls through to gold.
  ads_.Show_Rewarded_Ad_Choice(video == RewardedVideo::SaveMe ? AdvertReward::Continue : AdvertReward::Gold);
}

}  // namespace game
