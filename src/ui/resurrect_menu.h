#pragma once

#include <string_view>

#include "engine/ui/widget.h"
#include "run/save_me_payment.h"

class AdvertChoice;
class GameController;
class UIInGameViewControllerQix;

// The save-me offer of the HUD: the price in gems, continue, a rewarded video when one is
// ready, decline, and the not-enough-gems notice. Carrying out the save-me pays (banked gems
// first, then the run's; the price doubles) or takes the watched video (free, the price
// stays), then puts the runner on the next safe spot and resumes through the countdown. With
// no safe spot the payment comes back and the run ends as after declining.
class ResurrectMenu {
 public:
  // The video was watched to its end (written by the advertising side).
  static constexpr std::string_view kRewardedKey = "CR";
  static constexpr std::string_view kContinueRewardedKey = "ContinueRewarded";
  static constexpr std::string_view kGoldRewardedKey = "GoldRewarded";

  ResurrectMenu(UIInGameViewControllerQix& hud, engine::ui::Widget* panel);

  void Bind(GameController* controller) { controller_ = controller; }
  // The advertising side; without one (or with none ready) the video button hides.
  AdvertChoice* adverts = nullptr;

  // The player chose to go on: the post-run screens do not open.
  bool chooseToResurrect = false;
  bool IsRewardedVideo = false;

  void StartResurrectMenu() { enableResurrectMenu(); }
  void enableResurrectMenu();
  void hideResurrectMenu();
  void OnContinueButtonClick();
  void ShowRewardedAd();
  void EndGame();
  void OnBackButtonClick();
  void SetContinueButtonStatus(bool on);
  void OnResurrect();
  // Every HUD frame: a video watched to its end while this offer asked for it continues the run.
  void Refresh();

  bool IsShowing() const;
  bool IsNoticeShowing() const;
  bool IsVideoButtonShowing() const;
  // A stale video reward never carries over: cleared at the offer's opening and closing and at
  // every run start.
  static void ClearRewardedFlag();

 private:
  engine::ui::Widget* Part(std::string_view path) const;
  int Price() const;
  void Close();
  void ShowNotice(bool on);
  // The video button shows only while a rewarded video can be played.
  void ShowVideoButtonWhileReady();

  UIInGameViewControllerQix& hud_;
  engine::ui::WidgetRef panel_;
  GameController* controller_ = nullptr;
  bool videoAsked_ = false;
};
