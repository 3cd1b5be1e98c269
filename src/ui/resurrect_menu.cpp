/*
 * Runs the offer to continue a run, from opening the panel to resuming or declining. Both ways to
 * accept meet in OnResurrect: the continue button calls it directly, while a watched video only
 * leaves a flag in PlayerPrefs, which Refresh polls from the HUD's frames. OnResurrect settles the
 * payment, closes the offer and asks the controller to resume; if that fails, it hands the payment
 * back and declines.
 */
#include "ui/resurrect_menu.h"

#include "common/kx.h"
#include "engine/player_prefs.h"
#include "engine/text_format.h"
#include "engine/ui/button.h"
#include "run/game_controller.h"
#include "run/run_audio.h"
#include "ui/advert_choice.h"
#include "ui/ui_in_game_view_controller_qix.h"

using engine::PlayerPrefs;
using engine::ui::Widget;

ResurrectMenu::ResurrectMenu(UIInGameViewControllerQix& hud, Widget* panel) : hud_(hud), panel_(panel) {}

Widget* ResurrectMenu::Part(std::string_view path) const {
  Widget* panel = panel_.Get();
  return panel != nullptr ? panel->Find(path) : nullptr;
}

bool ResurrectMenu::IsShowing() const {
  const Widget* panel = panel_.Get();
  return panel != nullptr && panel->ActiveSelf();
}

// Looks at the whole hierarchy, so a notice left active inside a hidden panel does not count as
// showing.
bool ResurrectMenu::IsNoticeShowing() const {
  const Widget* notice = Part("not_enough_gems");
  return notice != nullptr && notice->ActiveInHierarchy();
}

bool ResurrectMenu::IsVideoButtonShowing() const {
  const Widget* video = Part("video_button");
  return video != nullptr && video->ActiveInHierarchy();
}

void ResurrectMenu::ClearRewardedFlag() {
  if (PlayerPrefs::GetInt(kRewardedKey, 0) != 0) PlayerPrefs::SetInt(kRewardedKey, 0);
}

// The HUD's price function wins when it is bound; the controller's cost is only the fallback, and
// with neither the price is 0.
int ResurrectMenu::Price() const {
  if (hud_.SaveMePrice) return hud_.SaveMePrice();
  return controller_ != nullptr ? controller_->ResurrectionCost : 0;
}

// The choice, the video request and the stored reward are cleared before the panel shows, so a
// reward left from an earlier offer cannot continue this one.
void ResurrectMenu::enableResurrectMenu() {
  chooseToResurrect = false;
  IsRewardedVideo = false;
  videoAsked_ = false;
  ClearRewardedFlag();
  hud_.ShowPauseButton(false);
  hud_.EnableBonusButtons(false);
  hud_.FadePowerGlow();
  hud_.SetText("resurrect_menu/Button/resurrection_cost_label", engine::Format("{0}", Price()));
  ShowVideoButtonWhileReady();
  ShowNotice(false);
  hud_.ShowModal("resurrect_menu", true);
  SetContinueButtonStatus(true);
}

void ResurrectMenu::hideResurrectMenu() {
  ShowNotice(false);
  hud_.ShowModal("resurrect_menu", false);
}

void ResurrectMenu::Close() {
  videoAsked_ = false;
  ClearRewardedFlag();
  hideResurrectMenu();
}

void ResurrectMenu::ShowNotice(bool on) {
  if (Widget* notice = Part("not_enough_gems")) notice->SetActive(on);
}

void ResurrectMenu::SetContinueButtonStatus(bool on) {
  if (auto* button = dynamic_cast<engine::ui::Button*>(Part("Button"))) button->SetEnabled(on);
}

void ResurrectMenu::OnContinueButtonClick() {
  if (!IsShowing()) return;
  chooseToResurrect = false;
  IsRewardedVideo = false;
  OnResurrect();
}

// videoAsked_ marks the request as this offer's own; Refresh ignores the reward flag without it.
// The two stored keys record that the reward is a continue and not gold.
void ResurrectMenu::ShowRewardedAd() {
  if (!IsShowing() || adverts == nullptr || !adverts->IsRewardedVideoReady()) return;
  videoAsked_ = true;
  PlayerPrefs::SetInt(kContinueRewardedKey, 1);
  PlayerPrefs::SetInt(kGoldRewardedKey, 0);
  adverts->ShowRewardedVideo(RewardedVideo::SaveMe);
}

void ResurrectMenu::EndGame() {
  if (!IsShowing()) return;
  chooseToResurrect = false;
  Close();
  if (controller_ != nullptr) controller_->DeclineSaveMe();
}

// Undoes what a failed payment did in OnResurrect: the notice goes and the continue button works
// again, with the offer still open.
void ResurrectMenu::OnBackButtonClick() {
  ShowNotice(false);
  SetContinueButtonStatus(true);
}

void ResurrectMenu::ShowVideoButtonWhileReady() {
  Widget* video = Part("video_button");
  const bool ready = adverts != nullptr && adverts->IsRewardedVideoReady();
  if (video != nullptr && video->ActiveSelf() != ready) video->SetActive(ready);
}

// The flag is reset before OnResurrect runs, so one watched video continues the run once even
// though this is polled every frame.
void ResurrectMenu::Refresh() {
  if (IsShowing()) ShowVideoButtonWhileReady();
  if (!IsShowing() || !videoAsked_ || PlayerPrefs::GetInt(kRewardedKey, 0) != 1) return;
  PlayerPrefs::SetInt(kRewardedKey, 0);
  chooseToResurrect = false;
  IsRewardedVideo = true;
  OnResurrect();
}

void ResurrectMenu::OnResurrect() {
  if (controller_ == nullptr) return;
  chooseToResurrect = true;
  if (controller_->Audio != nullptr) controller_->Audio->StopAllFX(false);
  SaveMePayment payment;
  // Only the gem path can stop here; a watched video is its own payment and just has the profile
  // saved.
  if (!IsRewardedVideo) {
    if (hud_.PayForSaveMe) payment = hud_.PayForSaveMe(Price());
    if (!payment.paid) {
      // Nothing is charged; the offer waits until the notice is closed.
      chooseToResurrect = false;
      ShowNotice(true);
      SetContinueButtonStatus(false);
      return;
    }
  } else if (hud_.SaveProfile) {
    hud_.SaveProfile();
  }
  // Closing comes before resuming, so the panel is gone and the reward flag cleared whichever way
  // the resurrection turns out.
  Close();
  if (controller_->ResurrectFromSaveMe(!IsRewardedVideo)) {
    hud_.FadePowerGlow();
    return;
  }
  // No safe spot: what was taken goes back and the run ends as after declining.
  if (payment.paid && hud_.RefundSaveMe) hud_.RefundSaveMe(payment);
  KX::WARN("save-me found no safe spot; the run ends");
  // Set back because the run ends after all, and the post-run screens stay shut while this is
  // true.
  chooseToResurrect = false;
  controller_->DeclineSaveMe();
}
