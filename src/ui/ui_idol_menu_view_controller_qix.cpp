/*
 * Runs the hub between runs: an arrival slides the logo home, then the bottom panel, and the
 * panel's arrival is the moment when gifts are paid and the news line restarts. `appear` moves
 * both parts off their homes and chains the slides through completion callbacks, so
 * `onMainMenuAnimationCompleteEvent` comes last. A payment passes through a stored flag, the
 * profile and a queue of texts that the shared OK dialog shows one by one. Quitting takes the back
 * key, a confirm dialog and a short timer counted down by `Refresh`.
 */
#include "ui/ui_idol_menu_view_controller_qix.h"

#include "common/kx.h"
#include "common/safe_math.h"
#include "engine/player_prefs.h"
#include "engine/text_format.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_manager.h"
#include "localisation/localization.h"
#include "objectives/objectives_data_updater.h"
#include "run/audio_manager.h"
#include "profile/game_profile.h"
#include "ui/ui_confirm_dialog_qix.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_okay_dialog_qix.h"

namespace {

// How far from their homes the two parts start their slides.
constexpr float kLogoRise = 260.0f;
constexpr float kPanelDrop = 140.0f;

// The outside reward's message by which of coins and gems it holds.
const char* RewardToastKey(int coins, int gems) {
  // The first index is "has coins", the second "has gems": 50 coins and no gems pick [1][0],
  // `Toast_Reward1`.
  static constexpr const char* kKeys[2][2] = {{"Toast_Reward0", "Toast_Reward2"}, {"Toast_Reward1", "Toast_Reward3"}};
  return kKeys[coins != 0 ? 1 : 0][gems != 0 ? 1 : 0];
}

std::string RewardToast(int coins, int gems) {
  const std::string text = Localization::SharedInstance().Get(RewardToastKey(coins, gems));
  // The arguments follow the same two tests as the key, so gems on their own are argument 0, not
  // 1.
  if (coins != 0 && gems != 0) return engine::Format(text, coins, gems);
  if (coins != 0) return engine::Format(text, coins);
  if (gems != 0) return engine::Format(text, gems);
  return text;
}

}  // namespace

UIIdolMenuViewControllerQix::UIIdolMenuViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIViewControllerQix(root, "UIIdolMenuViewControllerQix", layout),
      badges_(Screen(), {"bottom_panel/menu_button"}),
      newsScroller_(Part("news"), Part("news/news_label")) {
  Connect("play", [this] { OnPlayClicked(); });
  Connect("bottom_panel/menu_button", [this] { OnMenuClicked(); });
  // The homes and the authored logo are read before any slide or language change alters them;
  // `appear` and `ChangeLogo` go back to these values.
  if (engine::ui::Widget* logo = Part("logo")) logoHome_ = logo->position;
  if (auto* picture = Part<engine::ui::Sprite>("logo/picture")) defaultLogo_ = picture->spriteName;
  if (engine::ui::Widget* panel = Part("bottom_panel")) panelHome_ = panel->position;
}

void UIIdolMenuViewControllerQix::appear() {
  UIViewControllerQix::appear();
  RefreshCurrency();
  RefreshBadges();
  PlayMenuMusic();
  engine::ui::Widget* logo = Part("logo");
  // Lowered before the logo is looked at, so the panel waits out of place during the logo's slide
  // and in the case without a logo too.
  if (engine::ui::Widget* panel = Part("bottom_panel")) panel->position = panelHome_ - engine::ui::Vec2{0.0f, kPanelDrop};
  if (logo == nullptr) {
    // With no logo there is no slide to wait for; the panel, and the payments tied to it, still
    // come.
    BringInBottomPanel();
    return;
  }
  // A slide left from an earlier arrival would fight the new one over the position.
  Root().Tweens().KillAll(*logo);
  logo->position = logoHome_ + engine::ui::Vec2{0.0f, kLogoRise};
  Root().Tweens()
      .TweenPosition(*logo, logoHome_, kSlideSeconds)
      .SetIgnoreTimeScale()
      .OnComplete([this] { BringInBottomPanel(); });
}

void UIIdolMenuViewControllerQix::BringInBottomPanel() {
  // The player may have left while the logo was sliding; nothing is paid then, and the next
  // arrival tries again.
  if (!IsShowing()) return;
  OnBottomPanelIn();
  engine::ui::Widget* panel = Part("bottom_panel");
  if (panel == nullptr) {
    // Listeners wait for this event, so it is raised even when there is no panel to slide.
    onMainMenuAnimationCompleteEvent.Raise();
    return;
  }
  Root().Tweens().KillAll(*panel);
  Root().Tweens()
      .TweenPosition(*panel, panelHome_, kSlideSeconds)
      .SetIgnoreTimeScale()
      .OnComplete([this] { onMainMenuAnimationCompleteEvent.Raise(); });
}

// The steps of each arrival of the bottom panel.
void UIIdolMenuViewControllerQix::OnBottomPanelIn() {
  engine::PlayerPrefs::SetInt("IS_FIRST_OPEN_REWARD", 0);
  GiveWelcomeGift();
  // `GiveWelcomeGift` leaves the labels alone, so they are brought up to date here;
  // `PayOutsideReward` does it for itself.
  RefreshCurrency();
  PayOutsideReward();
  ShowNextTip();
}

void UIIdolMenuViewControllerQix::GiveWelcomeGift() {
  if (engine::PlayerPrefs::GetInt("FT", 0) != 0) return;
  GameProfile* profile = GameProfile::SharedInstance();
  // Tested before the flag is written: without a profile the gift stays owed until a later
  // arrival.
  if (profile == nullptr) return;
  // The flag reaches the disk before the gems do: a crash in between may lose the gift,
  // never pay it twice.
  engine::PlayerPrefs::SetInt("FT", 1);
  if (!engine::PlayerPrefs::Save()) KX::WARN("UIIdolMenuViewControllerQix: the welcome gift's flag was not saved");
  PlayerStats& player = profile->Player();
  // At the top of the integer range the sum stays at the limit instead of wrapping to a negative
  // balance.
  player.specialCurrencyCount = SafeMath::SaturatingAdd(player.specialCurrencyCount, kWelcomeGiftGems);
  ObjectivesDataUpdater::ChangeGenericStat(ObjectiveType::CollectSpecialCurrency, static_cast<float>(kWelcomeGiftGems));
  profile->Serialize();
  QueueMessage(Localization::SharedInstance().Get("Msg_Reward"));
}

void UIIdolMenuViewControllerQix::PayOutsideReward() {
  if (engine::PlayerPrefs::GetInt("IS_REWARD", 0) != 1) return;
  GameProfile* profile = GameProfile::SharedInstance();
  if (profile == nullptr) return;
  // A grant that names no amounts pays 100 coins and 1 gem.
  const int coins = engine::PlayerPrefs::GetInt("coin", 100);
  const int gems = engine::PlayerPrefs::GetInt("gem", 1);
  // Taken before it is paid, as the gift: one grant pays once.
  engine::PlayerPrefs::SetInt("IS_REWARD", 0);
  if (!engine::PlayerPrefs::Save()) KX::WARN("UIIdolMenuViewControllerQix: the paid reward's flag was not saved");
  PlayerStats& player = profile->Player();
  player.coinCount = SafeMath::SaturatingAdd(player.coinCount, coins);
  player.specialCurrencyCount = SafeMath::SaturatingAdd(player.specialCurrencyCount, gems);
  RefreshCurrency();
  profile->Serialize();
  QueueMessage(RewardToast(coins, gems));
}

void UIIdolMenuViewControllerQix::QueueMessage(std::string text) {
  // With a gift and a reward in one arrival, the gift's text opens at once and the reward's waits
  // here until the first is answered.
  messages_.push_back(std::move(text));
  if (!messageShowing_) ShowNextMessage();
}

void UIIdolMenuViewControllerQix::ShowNextMessage() {
  UIManagerQix* manager = UIManagerQix::SharedInstance;
  // Without a dialog the texts stay queued and the flag drops, so the next `QueueMessage` tries
  // again from the oldest.
  if (messages_.empty() || manager == nullptr || !manager->okayDialog) {
    messageShowing_ = false;
    return;
  }
  messageShowing_ = true;
  std::string text = std::move(messages_.front());
  messages_.pop_front();
  // The answer leads back into this method, which shows the next text or, with the queue empty,
  // clears `messageShowing_`.
  manager->okayDialog->onOkay.Connect([this] { ShowNextMessage(); });
  manager->okayDialog->ShowOkayText(std::move(text), "Btn_Ok");
}

void UIIdolMenuViewControllerQix::SetNewsLine(std::string text) {
  if (text == newsLine_) return;  // the same line keeps its place
  newsLine_ = std::move(text);
  // An emptied line leaves the label as it is; a tip takes over when the panel next comes in.
  if (!newsLine_.empty()) ShowLine(newsLine_);
}

// Each arrival of the bottom panel starts the line scrolling again, with the news or a tip.
void UIIdolMenuViewControllerQix::ShowNextTip() {
  if (newsLine_.empty()) {
    const int tip = tips_.Range(1, kTipCount + 1);
    std::string text = Localization::SharedInstance().Get(engine::Format("Lbl_Tips_{0}", tip));
    // The tips may hold a backslash and an "n" as two characters; each pair becomes one space, as
    // the line scrolls in a single row.
    for (auto at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, " ");
    ShowLine(std::move(text));
  } else {
    ShowLine(newsLine_);
  }
  newsScroller_.StartScrolling();
}

void UIIdolMenuViewControllerQix::ShowLine(std::string text) {
  // The label is set first because the next line moves the text away.
  SetText("news/news_label", text);
  newsScroller_.FullString(std::move(text));
}

void UIIdolMenuViewControllerQix::RefreshBadges() { badges_.ShowFor(UiScreenName::IDOL); }

void UIIdolMenuViewControllerQix::RefreshCurrency() {
  GameProfile* profile = GameProfile::SharedInstance();
  if (profile == nullptr) return;
  SetText("bottom_panel/currency/coins_label", engine::Format("{0}", profile->Player().coinCount));
  SetText("bottom_panel/currency/gems_label", engine::Format("{0}", profile->Player().specialCurrencyCount));
}

void UIIdolMenuViewControllerQix::OnPlayClicked() {
  if (!IsShowing()) return;
  UIManagerQix* manager = UIManagerQix::SharedInstance;
  if (manager != nullptr) manager->OnPlayClicked();
  disappear();
}

void UIIdolMenuViewControllerQix::OnMenuClicked() {
  if (!IsShowing()) return;
  disappear();
  if (UIManagerQix* manager = UIManagerQix::SharedInstance) manager->ShowMainMenu();
}

// The menus have their own music: it comes in with the hub, or fades back in.
void UIIdolMenuViewControllerQix::PlayMenuMusic() {
  AudioManager* audio = AudioManager::sharedInstance;
  if (audio == nullptr) return;
  if (audio->IsMenuMusicPlaying()) {
    audio->FadeInMusic();
  } else {
    audio->SwitchToMainMenuMusic();
  }
}

void UIIdolMenuViewControllerQix::ChangeLogo(std::string picture) {
  auto* logo = Part<engine::ui::Sprite>("logo/picture");
  if (logo == nullptr) return;
  // No picture of its own: the language shows the authored logo.
  logo->spriteName = picture.empty() ? defaultLogo_ : std::move(picture);
}

void UIIdolMenuViewControllerQix::OnEscapeButtonClicked(engine::ui::BackKeyPress& press) {
  if (press.handled || !IsShowing()) return;
  // Marked before the dialog is looked for: while the hub shows, it uses up the key even if no
  // question can be asked or the game is already quitting.
  press.handled = true;
  UIManagerQix* manager = UIManagerQix::SharedInstance;
  if (manager == nullptr || !manager->confirmDialog || isQuitting) return;
  manager->confirmDialog->onPositiveResponse.Connect([this] { ExitGame(); });
  manager->confirmDialog->ShowConfirmDialog("Msg_LeaveGame", "Btn_No", "Btn_Yes");
}

void UIIdolMenuViewControllerQix::ExitGame() {
  // Only arms the timer; `Refresh` makes the quit call.
  isQuitting = true;
  quitRaised_ = false;
  mQuitTimer = kQuitDelaySeconds;
}

void UIIdolMenuViewControllerQix::Refresh(float, float unscaledDt) {
  newsScroller_.Step(unscaledDt);
  // `isQuitting` stays true after the quit call, so `quitRaised_` is what keeps it to a single
  // one.
  if (!isQuitting || quitRaised_) return;
  // With frames of 0.1 s the 0.2 s delay goes to 0.1, then 0, and the second frame quits. Unscaled
  // time keeps it running when game time stands still.
  mQuitTimer -= unscaledDt;
  if (mQuitTimer > 0.0f) return;
  quitRaised_ = true;
  if (UIManagerQix* manager = UIManagerQix::SharedInstance) manager->QuitApplication();
}
