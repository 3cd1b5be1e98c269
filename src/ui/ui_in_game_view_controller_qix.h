#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/label.h"
#include "engine/ui/signal.h"
#include "engine/ui/ui_root.h"
#include "run/run_hud.h"
#include "ui/coin_meter.h"
#include "ui/hud_env_change_banner.h"
#include "ui/hud_env_progress.h"
#include "ui/hud_bonus_buttons.h"
#include "ui/hud_bonus_item_view.h"
#include "ui/pause_menu.h"
#include "ui/resurrect_menu.h"
#include "run/save_me_payment.h"
#include "ui/popup_notification.h"

class AdvertChoice;
class GameController;
class RunPiece;
class GamePlayer;

// The in-run HUD: score and currency bars, the coin meter and power button, the countdown,
// the pause button and pause menu, the save-me offer (ResurrectMenu), the tutorial hints, the
// new-location banner, the bar of a change of set on its way, and, for a HUD without the
// post-run screen, a run-over panel with a button to run again. The run drives it through
// RunHud; the HUD calls the run
// controller to pause, un-pause, use the power, resurrect and restart. Its labels speak the
// current language (Localization) and follow a switch.
class UIInGameViewControllerQix : public RunHud {
 public:
  static UIInGameViewControllerQix* SharedInstance;

  // The input layer of modal panels; while one is up, the pointer reaches only that layer.
  static constexpr int kModalLayer = 20;
  static constexpr std::uint32_t kModalEventMask = 1u << kModalLayer;
  static constexpr float kPeripheralTweenSeconds = 0.2f;
  static constexpr float kSwipeHintSeconds = 1.0f;
  static constexpr float kMessageHoldSeconds = 1.5f;
  static constexpr float kMessageFadeSeconds = 0.5f;

  // Loads the layout (a built-in resource such as "ui/hud") under `root`. A missing layout
  // leaves a HUD that shows nothing and answers every call safely.
  explicit UIInGameViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/hud");
  ~UIInGameViewControllerQix() override;
  UIInGameViewControllerQix(const UIInGameViewControllerQix&) = delete;
  UIInGameViewControllerQix& operator=(const UIInGameViewControllerQix&) = delete;

  bool IsLoaded() const { return static_cast<bool>(screen_); }
  engine::ui::Widget* Screen() const { return screen_.Get(); }

  // Becomes the run's HUD and takes over its save-me offer and post-run event. Unbind (or
  // the destructor) gives them back.
  void Bind(GameController& controller, GamePlayer& player);
  void Unbind();

  // Pays the save-me price in gems (saved); not paid when the player cannot afford it.
  std::function<SaveMePayment(int gems)> PayForSaveMe;
  // Gives back a payment whose save-me found no safe spot.
  std::function<void(const SaveMePayment&)> RefundSaveMe;
  // Saves the profile (a save-me by video pays nothing but is saved all the same).
  std::function<void()> SaveProfile;
  // The runner's death kind as it dies (the post-run portrait).
  std::function<void(int deathType)> onDeathPortrait;
  // The HUD's own results panel ends a run; off while the post-run screen takes the results.
  bool RunOverPanelInUse = true;
  // The price the offer shows and asks; without it the run's own price.
  std::function<int()> SaveMePrice;
  // A new run started from the run-over panel (the window resets its camera).
  engine::ui::Signal<> onRunAgain;
  // The player left the run from the pause menu.
  engine::ui::Signal<> onExitGame;
  // The pause menu's home button; with it the screen manager asks first and leads to the
  // menus. Without it home leaves at once for the run-over panel.
  std::function<void()> onHomePressed;
  // The run-over panel's menu button, shown while something leads to the menus.
  std::function<void()> onRunOverMenu;
  // The pause menu offers the way home.
  bool ShowHomeButton = true;
  // The distance label shows the debugging line while the console is on.
  bool ShowDebugDistance = true;

  // ---- the buttons' actions, also reachable from keys ----
  void OnPause();
  void Unpause();
  void ExitGame();
  void OnPowerButton();
  void ContinueWithGems();
  void DeclineSaveMe();
  void RunAgain();
  void LeaveRunOverForMenus();
  // The HUD's own results panel with the way into the next run (a HUD without the post-run
  // screen, or one whose layout is missing).
  void ShowRunOver();
  // A run started from the menus: the HUD starts over as for a new run.
  void PrepareForRun();
  void SetCountDownNumber(int n);
  void ExpandPeripheralUIelementsBackToNormalAfterPause();
  void ShrinkPeripheralUIelementsDuringPause();
  void HidePauseButton() { ShowPauseButton(false); }
  void SetDistanceTotal(int metres) { SetDistance(metres); }

  bool IsPauseMenuShowing() const;
  // The pause menu's objectives part.
  PauseMenu& PauseObjectives() { return *pauseMenu_; }
  bool IsResurrectMenuShowing() const;
  ResurrectMenu& Resurrect() { return *resurrectMenu_; }
  // The advertising side the pause button, the unpause and the save-me offer speak to.
  void UseAdverts(AdvertChoice* adverts);
  bool IsRunOverShowing() const;
  CoinMeter& Meter() { return *meter_; }
  HudBonusButtons& BonusBar() { return *bonus_; }
  // What collected items show: their labels and the gems' flight to the gem count.
  HudBonusItemView& ItemView() { return *itemView_; }

  // ---- RunHud ----
  void SetCountdown(int value) override { SetCountDownNumber(value); }
  void SetDistance(int metres) override;
  void SetScore(int score) override;
  void ShowPauseButton(bool on) override;
  void EnableBonusButtons(bool on) override;
  void ShowPauseScreen() override { OnPause(); }
  void OpenResurrectMenu() override;
  void SetDeathPortrait(int deathType) override;
  int LastDeathType() const { return lastDeathType_; }
  void SetPowerProgress(float fraction) override { meter_->SetPowerProgress(fraction); }
  void AnimateCoinMeter(float seconds, float endValue) override { meter_->AnimateCoinMeter(seconds, endValue); }
  void ShowPowerReady() override;
  void FadePowerGlow() override;
  TutorialPanel* ShowJumpInstruction() override;
  TutorialPanel* ShowKestorInstruction() override;
  TutorialPanel* ShowTurnInstruction() override;
  TutorialPanel* ShowSlideInstruction() override;
  TutorialPanel* ShowAvoidInstruction() override;
  TutorialPanel* ShowTiltInstruction(bool balloon) override;
  TutorialPanel* ShowMeterInstruction() override;
  TutorialPanel* ShowBalloonInstruction() override;
  void ShowSwipeUp() override { ShowSwipe("tut_arrow_up", {0.0f, 1.0f}); }
  void ShowSwipeDown() override { ShowSwipe("tut_arrow_down", {0.0f, -1.0f}); }
  void ShowSwipeLeft() override { ShowSwipe("tut_arrow_left", {-1.0f, 0.0f}); }
  void ShowSwipeRight() override { ShowSwipe("tut_arrow_right", {1.0f, 0.0f}); }
  void StartPowerMeterFinger() override;
  void ShowCollectCoinsTutorial() override;
  void HideCollectCoinsTutorial() override;
  void ShowFastTravel() override;
  void HideFastTravel() override;
  void ShowTutorialMessage(std::string_view localisedKey, TutorialMessageType type) override;
  bool TutorialLabelVisible() const override;
  void ShowEnvChangeHud(std::string_view localisedKey) override;
  void SetEnvChangeArrow(float zDegrees) override { banner_->SetArrow(zDegrees); }
  // The bar runs its own estimate from the run's distance every frame; the fill the switcher
  // keeps for runs without a screen is not needed here.
  void ShowEnvProgress(std::string_view icon, std::string_view titleKey) override;
  void SetEstimatedDistanceLeft(float metres) override;
  void HideEnvProgress() override { progress_->Hide(); }
  // The bar fades while the bonus buttons show, and comes back as they go.
  void FadeInEnvProgress() { progress_->FadeIn(); }
  void FadeOutEnvProgress() { progress_->FadeOut(); }
  HudEnvProgress& EnvProgress() { return *progress_; }
  HudEnvChangeBanner& EnvChangeBanner() { return *banner_; }
  PopupNotification& Popup() { return *popup_; }
  const BonusButtons* BonusBarButtons() const override { return bonus_ != nullptr ? bonus_->Bar() : nullptr; }
  bool TutorialButtonVisible(bool utility) const override;
  // The bar's side tutorial as a message on the label: the prompt is shown and counted as
  // read, until the modal prompt with its pages exists.
  void ShowAbilityTutorial(bool isUtility) override;

  // One frame of the HUD, called by the interface root through the screen's component.
  void Refresh(float dt, float unscaledDt);

 private:
  friend class ResurrectMenu;
  enum class Hint { Turn, Jump, Slide, Tilt, Avoid, Env, Meter, Balloon, Companion, Count };
  struct HintPanel : TutorialPanel {
    engine::ui::WidgetRef widget;
  };
  struct Cached {
    int coins = -1;
    int gems = -1;
    int multiplier = -1;
    int distance = -1;
  };

  void Wire();
  void Connect(std::string_view path, std::function<void()> action);
  static std::string Words(std::string_view key);
  // Gives a label a localised key (it follows language changes).
  void SetKey(std::string_view path, std::string_view key);
  static void SetKey(engine::ui::Label& label, std::string_view key);
  engine::ui::Widget* Part(std::string_view path) const;
  void SetText(std::string_view path, std::string text);
  void ShowModal(std::string_view path, bool on);
  TutorialPanel* ShowHint(Hint hint);
  void ShowSwipe(const char* sprite, engine::ui::Vec2 direction);
  void MirrorHints();
  void RefreshCurrencies();
  void RefreshMeter();
  void ResetForRun();
  void OnPostRunOpened();
  float MeterFraction() const;
  bool PowerInUse() const;
  void EnableBarForRunningRun();
  float RealDistance() const;
  std::string SetTitle(int setId);
  void FollowBonusButtonsWithEnvProgress();

  engine::ui::UiRoot& root_;
  engine::ui::WidgetRef screen_;
  std::unique_ptr<CoinMeter> meter_;
  std::unique_ptr<HudBonusButtons> bonus_;
  std::unique_ptr<HudBonusItemView> itemView_;
  std::unique_ptr<PauseMenu> pauseMenu_;
  std::unique_ptr<ResurrectMenu> resurrectMenu_;
  AdvertChoice* adverts_ = nullptr;
  int lastDeathType_ = -1;
  std::unique_ptr<HudEnvChangeBanner> banner_;
  std::unique_ptr<PopupNotification> popup_;
  // The switcher's state changes reach the banner while bound; the piece last announced from.
  std::uint64_t envStateToken_ = 0;
  const RunPiece* popupPiece_ = nullptr;
  std::unique_ptr<HudEnvProgress> progress_;
  bool bonusButtonsShown_ = false;
  std::array<HintPanel, static_cast<std::size_t>(Hint::Count)> hints_{};
  std::array<engine::ui::WidgetRef, 4> peripherals_{};
  GameController* controller_ = nullptr;
  GamePlayer* player_ = nullptr;
  std::function<void()> previousSaveMe_;
  std::function<void()> previousPostRun_;
  Cached cached_;
  bool peripheralsShrunk_ = false;
  bool powerReady_ = false;
  bool inCountdown_ = false;
  engine::ui::Vec2 swipeHome_{0.0f, 0.0f};
};
