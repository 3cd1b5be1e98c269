/*
 * Shows the coin and gem balances with a back button and a button for a rewarded video. Others
 * call RefreshCurrency when a balance may have changed, and it rewrites only labels whose value
 * differs from the last one shown.
 */
#include "ui/ui_paper_view_controller_qix.h"

#include "engine/text_format.h"
#include "profile/game_profile.h"
#include "ui/advert_choice.h"
#include "ui/ui_manager_qix.h"

UIPaperViewControllerQix::UIPaperViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIViewControllerQix(root, "UIPaperViewControllerQix", layout) {
  Connect("back", [this] { OnBack(); });
  Connect("coins_video", [this] { OnCoinsVideoClicked(); });
}

void UIPaperViewControllerQix::appear() {
  UIViewControllerQix::appear();
  // Forgetting the shown amounts makes RefreshCurrency write both labels afresh on each
  // appearance.
  shownCoins_ = shownGems_ = -1;
  RefreshCurrency();
  RefreshCoinsVideo();
}

void UIPaperViewControllerQix::RefreshCoinsVideo() {
  const bool ready = adverts != nullptr && adverts->IsRewardedVideoReady();
  const engine::ui::Widget* button = Part("coins_video");
  // The button is touched only when its state has to change, so repeated calls cost little.
  if (button != nullptr && button->ActiveSelf() != ready) SetShown("coins_video", ready);
}

void UIPaperViewControllerQix::OnCoinsVideoClicked() {
  // Readiness is asked again at the click, since it may have changed after the button was last
  // refreshed.
  if (!IsShowing() || adverts == nullptr || !adverts->IsRewardedVideoReady()) return;
  adverts->ShowRewardedVideo(RewardedVideo::FreeCoins);
  RefreshCoinsVideo();
}

void UIPaperViewControllerQix::ShowBackButton(bool on) {
  SetShown("back", on);
}

void UIPaperViewControllerQix::RefreshCurrency() {
  GameProfile* profile = GameProfile::SharedInstance();
  if (profile == nullptr) return;
  const PlayerStats& player = profile->Player();
  if (player.coinCount != shownCoins_) {
    shownCoins_ = player.coinCount;
    SetText("currency/coins_label", engine::Format("{0}", shownCoins_));
  }
  if (player.specialCurrencyCount != shownGems_) {
    shownGems_ = player.specialCurrencyCount;
    SetText("currency/gems_label", engine::Format("{0}", shownGems_));
  }
}

void UIPaperViewControllerQix::OnBack() {
  if (!IsShowing()) return;
  if (UIManagerQix* manager = UIManagerQix::SharedInstance) manager->BackFromMenus();
}

void UIPaperViewControllerQix::OnEscapeButtonClicked(engine::ui::BackKeyPress& press) {
  const engine::ui::Widget* back = Part("back");
  // With the back button absent or hidden the press stays unhandled and is left to other handlers.
  if (press.handled || !IsShowing() || back == nullptr || !back->ActiveSelf()) return;
  press.handled = true;
  OnBack();
}
