#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/random.h"
#include "engine/ui/signal.h"
#include "ui/horizontal_scrolling_label.h"
#include "ui/notification_icons.h"
#include "ui/ui_view_controller_qix.h"

// The hub between runs: the logo, the play button, the news line and the bottom panel with
// the menu button and the banked currencies. Each time the bottom panel comes in it gives the
// welcome gift once per player and pays a reward granted from outside once per grant.
class UIIdolMenuViewControllerQix : public UIViewControllerQix {
 public:
  static constexpr int kWelcomeGiftGems = 3;
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kQuitDelaySeconds = 0.2f;
  static constexpr int kTipCount = 39;

  explicit UIIdolMenuViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/idol_menu");

  // Shows the hub and brings in the logo, then the bottom panel.
  void appear() override;
  void OnPlayClicked();
  void OnMenuClicked();
  void ChangeLogo(std::string picture);
  // The tips on the news line are drawn from their own source seeded with the game's seed,
  // so a visit to the hub never changes the runs that follow.
  void SeedTips(std::uint32_t seed) { tips_.Seed(seed); }
  // The server's news (or its tip fallback) for the news line, shown from now on in place of
  // the hub's own tips; an empty text gives the line back to the tips.
  void SetNewsLine(std::string text);
  const std::string& NewsLine() const { return newsLine_; }
  // The scrolling line as it moves now.
  const HorizontalScrollingLabel& NewsScroller() const { return newsScroller_; }
  // The banked coins and gems as the profile has them now.
  void RefreshCurrency();
  // The menu button's badge as the notification service has it now.
  void RefreshBadges();

  void OnEscapeButtonClicked(engine::ui::BackKeyPress& press) override;
  void ExitGame();
  void Refresh(float dt, float unscaledDt) override;

  // The intro (logo, then bottom panel) has finished.
  engine::ui::Signal<> onMainMenuAnimationCompleteEvent;

  // The player said yes to leaving: the game quits when the timer runs out.
  bool isQuitting = false;
  float mQuitTimer = 0.0f;

 private:
  void BringInBottomPanel();
  void OnBottomPanelIn();
  void GiveWelcomeGift();
  void PayOutsideReward();
  void ShowNextTip();
  // The line's whole text, scrolling from the right edge.
  void ShowLine(std::string text);
  void QueueMessage(std::string text);
  void ShowNextMessage();

  // The menu button's badge: everything the menus have to show.
  NotificationIcons badges_;
  HorizontalScrollingLabel newsScroller_;
  engine::GameRandom tips_{1};
  void PlayMenuMusic();

  std::string defaultLogo_;
  std::string newsLine_;
  engine::ui::Vec2 logoHome_{0.0f, 0.0f};
  engine::ui::Vec2 panelHome_{0.0f, 0.0f};
  // Texts for the OK dialog, one after the other (the gift, then an outside reward).
  std::deque<std::string> messages_;
  bool messageShowing_ = false;
  bool quitRaised_ = false;
};
