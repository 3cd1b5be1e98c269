/*
 * Drives the in-run HUD: it loads the layout, hands its parts to helpers such as the coin meter,
 * the bonus bar and the menus, and passes button presses on to the bound run. `Bind` ties it to a
 * run through the `Hud` pointers and the run's callbacks, and `Unbind` undoes that. A component on
 * the screen calls `Refresh`, which polls currencies, meter, hints and track piece, while score,
 * distance and countdown are pushed in by calls. Parts are found by path and may be absent, so
 * lookups are tested before use. `ResetForRun` clears what the last run left behind and has to
 * come before the next one.
 */
#include "ui/ui_in_game_view_controller_qix.h"

#include "ui/advert_choice.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "common/kx.h"
#include "engine/text_format.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/sprite.h"
#include "localisation/localization.h"
#include "localisation/ui_localize.h"
#include "pickups/bonus_buttons.h"
#include "profile/settings.h"
#include "run/environment_set_switcher.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_audio.h"
#include "run/run_track.h"
#include "run/runner_effects.h"
#include "track/environment_set_manager.h"

using engine::ui::Button;
using engine::ui::Label;
using engine::ui::Sprite;
using engine::ui::Vec2;
using engine::ui::Widget;

// Points at the HUD constructed last; the destructor clears it only if it still points at the one
// going away.
UIInGameViewControllerQix* UIInGameViewControllerQix::SharedInstance = nullptr;

namespace {

// Steps the HUD with the interface's frame and takes the back key.
class HudFrame : public engine::ui::Component {
 public:
  explicit HudFrame(UIInGameViewControllerQix& hud) : Component("UIInGameViewControllerQix"), hud_(hud) {
    On(engine::ui::UiRoot::kBackMessage, [this](const engine::ui::MessageArg& arg) { OnBack(arg); });
  }
  void Update(float dt, float unscaledDt) override { hud_.Refresh(dt, unscaledDt); }

 private:
  void OnBack(const engine::ui::MessageArg& arg) {
    // The pointer form of `any_cast` gives null for a payload of another type instead of throwing.
    // A null press and one already answered elsewhere are passed over as well.
    auto* const* press = std::any_cast<engine::ui::BackKeyPress*>(&arg);
    if (press == nullptr || *press == nullptr || (*press)->handled) return;
    // An open menu answers the key first: the pause menu resumes, the save-me offer is
    // declined; the run-over panel waits for its button.
    if (hud_.IsPauseMenuShowing()) {
      hud_.Unpause();
    } else if (hud_.IsResurrectMenuShowing()) {
      hud_.DeclineSaveMe();
    } else if (!hud_.IsRunOverShowing()) {
      // `OnPause` refuses by itself when no run can be paused; the key counts as handled all the
      // same.
      hud_.OnPause();
    }
    (*press)->handled = true;
  }

  // Stays valid because the HUD's destructor takes down the screen that carries this component.
  UIInGameViewControllerQix& hud_;
};

// Hint panels in the order of the HUD's Hint enumeration.
constexpr const char* kHintPaths[] = {
    "tutorial/turn_panel",  "tutorial/jump_panel",    "tutorial/slide_panel",
    "tutorial/tilt_panel",  "tutorial/avoid_panel",   "tutorial/env_panel",
    "tutorial/meter_panel", "tutorial/balloon_panel", "tutorial/companion_panel",
};

// What shrinks away while the pause menu is up.
constexpr const char* kPeripheralPaths[] = {"score_bar", "multiplier_label", "coin_meter", "bonus_buttons"};

// Indexed by the value of `TutorialMessageType` in `ShowTutorialMessage`, so the order must match
// that enumeration.
constexpr engine::ui::Color kMessageColors[] = {
    {0.55f, 1.0f, 0.45f, 1.0f},  // success
    {1.0f, 0.45f, 0.4f, 1.0f},   // failure
    {1.0f, 1.0f, 1.0f, 1.0f},    // plain
};

// The whole length of the arrow's slide, half of it before its home position and half after.
constexpr float kSwipeTravel = 120.0f;

}  // namespace

// The order matters: `Part` finds nothing until the screen is attached, and the item view is built
// on the bonus bar, which therefore comes first.
UIInGameViewControllerQix::UIInGameViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : root_(root) {
  // The HUD's labels follow every language switch, mid-run included.
  Localization::SharedInstance().RegisterInterface(root_);
  engine::ui::LayoutLoader loader;
  // Done before loading, so the loader knows the component when the layout names it.
  UILocalize::RegisterWith(loader);
  std::unique_ptr<Widget> tree = loader.LoadResource(layout);
  if (tree) {
    Widget& screen = root_.Attach(std::move(tree));
    screen_ = &screen;
    screen.AddComponent<HudFrame>(*this);
    UILocalize::AttachToLabels(screen);
  } else {
    // `screen_` stays empty here, so `Part` returns null for every path and the helpers below are
    // built with null parts.
    KX::ERROR("HUD layout {0} could not be loaded; the run plays without a HUD", layout);
  }
  meter_ = std::make_unique<CoinMeter>(root_, Part("coin_meter"));
  for (std::size_t i = 0; i < hints_.size(); ++i) {
    hints_[i].widget = Part(kHintPaths[i]);
  }
  for (std::size_t i = 0; i < peripherals_.size(); ++i) peripherals_[i] = Part(kPeripheralPaths[i]);
  // Read once, because each swipe hint moves the arrow away from it.
  if (Widget* arrow = Part("tutorial/swipe_arrow")) swipeHome_ = arrow->position;
  // The bonus bar shows once the run lets it be used and it has something to offer.
  bonus_ = std::make_unique<HudBonusButtons>(root_, Part("bonus_buttons"), Part("bonus_label"), Part("fast_travel"));
  itemView_ = std::make_unique<HudBonusItemView>(screen_.Get(), Part("score_bar/gems_label"), *bonus_);
  if (Widget* video = Part("resurrect_menu/video_button")) video->SetActive(false);
  pauseMenu_ = std::make_unique<PauseMenu>(Part("pause_panel"));
  resurrectMenu_ = std::make_unique<ResurrectMenu>(*this, Part("resurrect_menu"));
  banner_ = std::make_unique<HudEnvChangeBanner>(root_, Part("env_banner"));
  progress_ = std::make_unique<HudEnvProgress>(root_, Part("env_progress_holder/env_progress"));
  popup_ = std::make_unique<PopupNotification>(Part("popup_banner"));
  // The banner steps aside the bar only while the bar is in use (a change of set under way).
  popup_->fadeOutProgress = [this] {
    if (progress_->showingEnvProgress()) FadeOutEnvProgress();
  };
  popup_->fadeInProgress = [this] {
    // While the bonus buttons are up the bar stays out; `FollowBonusButtonsWithEnvProgress` brings
    // it back when they go.
    if (progress_->showingEnvProgress() && !bonusButtonsShown_) FadeInEnvProgress();
  };
  Wire();
  SharedInstance = this;
}

UIInGameViewControllerQix::~UIInGameViewControllerQix() {
  // First, while the helpers it calls still exist.
  Unbind();
  if (Widget* screen = screen_.Get()) screen->Destroy();
  // The screen's callbacks and its frame component refer to this object, so they must be gone
  // before its members are, not at some later flush.
  root_.FlushDestroyed();
  Localization::SharedInstance().UnregisterInterface(root_);
  if (SharedInstance == this) SharedInstance = nullptr;
}

// ---------------------------------------------------------------- set-up

Widget* UIInGameViewControllerQix::Part(std::string_view path) const {
  Widget* screen = screen_.Get();
  return screen != nullptr ? screen->Find(path) : nullptr;
}

std::string UIInGameViewControllerQix::Words(std::string_view key) { return Localization::SharedInstance().Get(key); }

void UIInGameViewControllerQix::SetText(std::string_view path, std::string text) {
  auto* label = dynamic_cast<Label*>(Part(path));
  if (label == nullptr) return;
  // A number or a filled-in text no longer follows the label's layout key.
  if (auto* words = label->GetComponent<UILocalize>()) words->SetEnabled(false);
  label->SetText(std::move(text));
}

void UIInGameViewControllerQix::SetKey(std::string_view path, std::string_view key) {
  if (auto* label = dynamic_cast<Label*>(Part(path))) SetKey(*label, key);
}

// Hands the label back to localisation. `SetText` may have switched the component off, so it is
// enabled before it gets the key; a label without one is given one and translated at once.
void UIInGameViewControllerQix::SetKey(Label& label, std::string_view key) {
  if (auto* words = label.GetComponent<UILocalize>()) {
    words->SetEnabled(true);
    words->SetKey(std::string(key));
  } else {
    label.AddComponent<UILocalize>(std::string(key)).Localize();
  }
}

void UIInGameViewControllerQix::Connect(std::string_view path, std::function<void()> action) {
  auto* button = dynamic_cast<Button*>(Part(path));
  if (button == nullptr) {
    // Without a layout each button is missing and the constructor has already reported it; the
    // warning is for a gap in a layout that did load.
    if (IsLoaded()) KX::WARN("HUD button {0} is missing", path);
    return;
  }
  button->onClick.Connect([action = std::move(action)](Button&) { action(); });
}

void UIInGameViewControllerQix::Wire() {
  Connect("pause_button", [this] { OnPause(); });
  Connect("pause_panel/unpause", [this] { Unpause(); });
  Connect("pause_panel/home", [this] {
    // Tested at the press, not at wiring, so the handler can be set after the HUD is built.
    if (onHomePressed) {
      onHomePressed();
    } else {
      ExitGame();
    }
  });
  Connect("coin_meter/power_button", [this] { OnPowerButton(); });
  Connect("resurrect_menu/Button", [this] { resurrectMenu_->OnContinueButtonClick(); });
  Connect("resurrect_menu/video_button", [this] { resurrectMenu_->ShowRewardedAd(); });
  Connect("resurrect_menu/decline", [this] { resurrectMenu_->EndGame(); });
  Connect("resurrect_menu/not_enough_gems/back", [this] { resurrectMenu_->OnBackButtonClick(); });
  Connect("run_over/run_again", [this] { RunAgain(); });
  Connect("run_over/menu", [this] { LeaveRunOverForMenus(); });
}

// Releases an earlier run first, so that run gets its callbacks back. The HUD keeps plain pointers
// to both objects, which must therefore live until `Unbind` or the next `Bind`.
void UIInGameViewControllerQix::Bind(GameController& controller, GamePlayer& player) {
  Unbind();
  controller_ = &controller;
  player_ = &player;
  controller.Hud = this;
  player.Hud = this;
  resurrectMenu_->Bind(&controller);
  bonus_->Attach(BonusButtons::main());
  // A run already under way when the HUD arrives has let the bar be used already, and
  // offered its fast travel.
  EnableBarForRunningRun();
  if (controller.IsGameStarted && !controller.IsGameOver) {
    if (controller.IsTutorialMode) {
      HideFastTravel();
    } else {
      ShowFastTravel();
    }
  }
  // The offer itself is this screen's: nothing else may answer it for the player.
  previousSaveMe_ = std::move(controller.onSaveMeOffered);
  // A moved-from function is left in an unspecified state, so it is emptied explicitly.
  controller.onSaveMeOffered = nullptr;
  // Copied and chained, unlike the offer above: the earlier handler runs first, then the HUD opens
  // its own panel.
  previousPostRun_ = controller.onPostRunOpened;
  controller.onPostRunOpened = [this] {
    if (previousPostRun_) previousPostRun_();
    OnPostRunOpened();
  };
  // The banner announces the tunnel ahead and the set arrived in.
  envStateToken_ = EnvironmentSetSwitcher::onEnvironmentStateChangeEvent.Subscribe(
      [this](SwitchState state, int destination) { popup_->OnEnvironmentState(static_cast<int>(state), SetTitle(destination)); },
      this);
  // The settings can only switch these two off: once false, they stay false through later binds
  // unless set again from outside.
  ShowDebugDistance = ShowDebugDistance && Settings::GetBool("console-enabled", false);
  ShowHomeButton = ShowHomeButton && Settings::GetBool("activate-quit-game-button", true);
  // Comes after the pointers are set, because the reset ends by reading the runner's totals.
  ResetForRun();
}

// Can be called with nothing bound, or twice: each step tests its pointer or token, 0 meaning no
// subscription. The run and runner pointers are cleared only after the steps that need them.
void UIInGameViewControllerQix::Unbind() {
  if (envStateToken_ != 0) EnvironmentSetSwitcher::onEnvironmentStateChangeEvent.Unsubscribe(envStateToken_);
  envStateToken_ = 0;
  popupPiece_ = nullptr;
  if (bonus_) bonus_->Attach(nullptr);
  if (controller_ != nullptr) {
    // Another HUD may have taken the run over since; its pointer is left alone.
    if (controller_->Hud == this) controller_->Hud = nullptr;
    controller_->onSaveMeOffered = std::move(previousSaveMe_);
    controller_->onPostRunOpened = std::move(previousPostRun_);
  }
  if (player_ != nullptr && player_->Hud == this) player_->Hud = nullptr;
  if (resurrectMenu_) resurrectMenu_->Bind(nullptr);
  controller_ = nullptr;
  player_ = nullptr;
  previousSaveMe_ = nullptr;
  previousPostRun_ = nullptr;
}

void UIInGameViewControllerQix::ResetForRun() {
  // Otherwise `RefreshCurrencies` below would compare the new run with the last run's numbers and
  // could skip a label.
  cached_ = Cached{};
  ResurrectMenu::ClearRewardedFlag();
  lastDeathType_ = -1;
  SetText("score_bar/score_label", "0");
  SetText("distance_label", "");
  if (Widget* distance = Part("distance_label")) distance->SetActive(true);
  for (const char* path : {"countdown", "pause_panel", "resurrect_menu", "run_over", "tutorial/swipe_arrow",
                           "tutorial/power_meter_finger", "tutorial/tutorial_message", "tutorial/collect_coins_hint"}) {
    if (Widget* part = Part(path)) part->SetActive(false);
  }
  for (HintPanel& hint : hints_) {
    // `MirrorHints` would hide these panels at the next frame; doing it here as well avoids a
    // frame with an old hint.
    hint.visible = false;
    hint.alpha = 0.0f;
    if (Widget* w = hint.widget.Get()) w->SetActive(false);
  }
  banner_->Reset();
  progress_->Reset();
  popup_->CacheTexts();
  popup_->ResetDistance();
  // The last run may have ended with a menu open and the narrower modal mask still set.
  root_.SetEventMask(0xFFFFFFFFu);
  // A run left from the pause menu leaves these parts shrunk to nothing.
  ExpandPeripheralUIelementsBackToNormalAfterPause();
  meter_->appear();
  meter_->FadePowerGlow();
  meter_->SetPowerInUse(false);
  meter_->SetPowerProgress(0.0f);
  powerReady_ = false;
  inCountdown_ = false;
  ShowPauseButton(true);
  RefreshCurrencies();
}

// ---------------------------------------------------------------- labels and meter

void UIInGameViewControllerQix::SetScore(int score) { SetText("score_bar/score_label", engine::Format("{0}", score)); }

void UIInGameViewControllerQix::SetDistance(int metres) {
  // The debug text bypasses the cache, since the speed can change while the whole metre does not.
  if (ShowDebugDistance && controller_ != nullptr) {
    SetText("distance_label", engine::Format("Dist: {0}  Spd: {1}", metres, controller_->velocityMagnitude));
    return;
  }
  // The text is looked up and formatted only when the whole metre changes, not at each call.
  if (metres == cached_.distance) return;
  cached_.distance = metres;
  SetText("distance_label", engine::Format(Words("Lbl_Distance"), metres));
}

// Polled at each frame; a label is rewritten only when its number differs from the cached one.
void UIInGameViewControllerQix::RefreshCurrencies() {
  if (player_ == nullptr) return;
  if (player_->CoinCountTotal != cached_.coins) {
    cached_.coins = player_->CoinCountTotal;
    SetText("score_bar/coins_label", engine::Format("{0}", cached_.coins));
  }
  if (player_->GemCountTotal != cached_.gems) {
    cached_.gems = player_->GemCountTotal;
    SetText("score_bar/gems_label", engine::Format("{0}", cached_.gems));
  }
  if (player_->scoreMultiplier != cached_.multiplier) {
    cached_.multiplier = player_->scoreMultiplier;
    SetText("multiplier_label", engine::Format("x{0}", cached_.multiplier));
  }
}

// The filled share of the meter, from 0 to 1. The runner's effects, if there are any, take
// precedence over the runner's own counters. With a threshold of 120, 30 points give 0.25 and 150
// give 1; a threshold of zero or less gives 0 instead of a division by zero.
float UIInGameViewControllerQix::MeterFraction() const {
  if (player_ == nullptr) return 0.0f;
  float points = player_->CoinCountForBonus;
  int threshold = player_->CoinCountForBonusThreshold;
  if (player_->Effects != nullptr) {
    points = player_->Effects->Meter.CoinCountForBonus;
    threshold = player_->Effects->Meter.CoinCountForBonusThreshold;
  }
  return threshold > 0 ? std::clamp(points / static_cast<float>(threshold), 0.0f, 1.0f) : 0.0f;
}

bool UIInGameViewControllerQix::PowerInUse() const {
  // Either side may hold the running power, so both are asked.
  if (controller_ != nullptr && controller_->IsPowerActive()) return true;
  return player_ != nullptr && player_->Effects != nullptr && player_->Effects->IsPowerInUse();
}

void UIInGameViewControllerQix::RefreshMeter() {
  if (player_ == nullptr) return;
  // Compared with the fill on show below, where differences up to 0.0001 count as none. A fill of
  // 0.6 with a fraction of 0.25 starts a drain, and `IsAnimating` then holds off further writes
  // until it is done; a fraction of 0.7 is set directly.
  const float fraction = MeterFraction();
  const bool inUse = PowerInUse();
  // A running power drains the meter over its own time; the points stay full until it ends.
  if (!inUse && !meter_->IsAnimating() && std::fabs(fraction - meter_->Fill()) > 1e-4f) {
    // A meter that drops was reset (a stumble, a spent power): it drains rather than jumps.
    if (fraction < meter_->Fill()) {
      meter_->AnimateCoinMeter(0.5f, fraction);
    } else {
      meter_->SetPowerProgress(fraction);
    }
  }
  meter_->SetPowerInUse(inUse);
  // Full points under a running power do not count as ready, so the glow goes out once the power
  // is used. Only a change of this state goes on to the calls below, not each frame.
  const bool ready = fraction >= 1.0f && !inUse;
  if (ready == powerReady_) return;
  if (ready) {
    ShowPowerReady();
  } else {
    FadePowerGlow();
  }
}

void UIInGameViewControllerQix::ShowPowerReady() {
  // Set before the early return, because `SetCountDownNumber` looks at it at the end of the
  // countdown to start the glow that was held back.
  powerReady_ = true;
  meter_->SetPowerProgress(1.0f);
  // A power made ready during the countdown starts glowing when the run goes on.
  if (inCountdown_ || (controller_ != nullptr && controller_->IsPaused)) return;
  if (!meter_->activePower) meter_->ActivePowerIcon();
}

void UIInGameViewControllerQix::FadePowerGlow() {
  powerReady_ = false;
  meter_->FadePowerGlow();
}

void UIInGameViewControllerQix::Refresh(float dt, float unscaledDt) {
  RefreshCurrencies();
  RefreshMeter();
  bonus_->Refresh();
  MirrorHints();
  resurrectMenu_->Refresh();
  // After the bonus bar's own refresh, so the progress bar reacts in the frame in which the
  // buttons appear or go.
  FollowBonusButtonsWithEnvProgress();
  progress_->Step(RealDistance());
  if (controller_ != nullptr && controller_->IsGameStarted && !controller_->IsGameOver) {
    popup_->audio = controller_->Audio;
    // Only a change of piece is reported; standing on the same one for many frames counts as one
    // entry.
    if (player_ != nullptr && player_->OnTrackPiece != popupPiece_) {
      popupPiece_ = player_->OnTrackPiece;
      popup_->OnPieceEntered(popupPiece_, [this](int setId) { return SetTitle(setId); });
    }
    popup_->Step(unscaledDt, controller_->DistanceTraveled);
  }
}

// A set's localised title; empty for a set the index does not list.
std::string UIInGameViewControllerQix::SetTitle(int setId) {
  const EnvironmentSetManager& sets = EnvironmentSetManager::SharedInstance();
  // Tested first, so `ForId` is asked only for sets the index knows.
  if (!sets.IsKnown(setId)) return "";
  const std::string& key = sets.ForId(setId).Title;
  return key.empty() ? std::string() : Words(key);
}

float UIInGameViewControllerQix::RealDistance() const {
  return controller_ != nullptr ? controller_->RealDistanceTraveled() : 0.0f;
}

void UIInGameViewControllerQix::FollowBonusButtonsWithEnvProgress() {
  const Widget* grid = Part("bonus_buttons");
  // Active in the hierarchy, not just by itself: buttons under a hidden parent do not push the
  // progress bar out.
  const bool shown = grid != nullptr && grid->ActiveInHierarchy();
  if (shown == bonusButtonsShown_) return;
  bonusButtonsShown_ = shown;
  if (shown) {
    FadeOutEnvProgress();
  } else {
    FadeInEnvProgress();
  }
}

// ---------------------------------------------------------------- environment change

void UIInGameViewControllerQix::ShowEnvChangeHud(std::string_view localisedKey) {
  banner_->Show(localisedKey, controller_ != nullptr ? controller_->Audio : nullptr);
}

void UIInGameViewControllerQix::ShowEnvProgress(std::string_view icon, std::string_view titleKey) {
  progress_->Show(icon, titleKey, RealDistance());
}

void UIInGameViewControllerQix::SetEstimatedDistanceLeft(float metres) {
  progress_->SetEstimatedDistanceLeft(metres, RealDistance());
}

// ---------------------------------------------------------------- countdown and pause

void UIInGameViewControllerQix::SetCountDownNumber(int n) {
  Widget* label = Part("countdown");
  // Three ranges: a count of 4, 3, 2, 1, 0, -1 hides the label at 4 without touching the state,
  // shows 3 to 0, and at -1 ends the countdown.
  if (n >= 0 && n <= 3) {
    inCountdown_ = true;
    if (label != nullptr) label->SetActive(true);
    SetText("countdown", engine::Format("{0}", n));
    meter_->Pause();
    return;
  }
  if (label != nullptr) label->SetActive(false);
  if (n > 3) return;  // the first instant of a countdown, before the 3 shows
  inCountdown_ = false;
  ExpandPeripheralUIelementsBackToNormalAfterPause();
  // Lights a power that became ready while the countdown or the pause held its glow back.
  if (powerReady_ && !meter_->activePower) meter_->ActivePowerIcon();
  meter_->UnPause();
}

void UIInGameViewControllerQix::ShrinkPeripheralUIelementsDuringPause() {
  peripheralsShrunk_ = true;
  for (const auto& ref : peripherals_) {
    Widget* w = ref.Get();
    if (w == nullptr) continue;
    // Only scale tweens are stopped; other animations on these parts go on.
    root_.Tweens().KillAll(*w, engine::ui::TweenProperty::Scale);
    // The game clock stands still while paused, so these run on real time.
    root_.Tweens().TweenScale(*w, {0.0f, 0.0f}, kPeripheralTweenSeconds).SetIgnoreTimeScale();
  }
}

void UIInGameViewControllerQix::ExpandPeripheralUIelementsBackToNormalAfterPause() {
  // Only parts that were shrunk grow back with an animation. A reset without a pause before it
  // sets the scale at once, so a new run does not open with a tween.
  const bool animate = peripheralsShrunk_;
  peripheralsShrunk_ = false;
  for (const auto& ref : peripherals_) {
    Widget* w = ref.Get();
    if (w == nullptr) continue;
    root_.Tweens().KillAll(*w, engine::ui::TweenProperty::Scale);
    if (animate) {
      root_.Tweens().TweenScale(*w, {1.0f, 1.0f}, kPeripheralTweenSeconds).SetIgnoreTimeScale();
    } else {
      w->scale = {1.0f, 1.0f};
    }
  }
}

void UIInGameViewControllerQix::ShowPauseButton(bool on) {
  if (Widget* button = Part("pause_button")) button->SetActive(on);
}

void UIInGameViewControllerQix::EnableBonusButtons(bool on) { bonus_->SetEnabled(on); }

// Sets the bar both ways: with no run, or one that is paused, counting down or over, it is
// switched off.
void UIInGameViewControllerQix::EnableBarForRunningRun() {
  const GameController* c = controller_;
  bonus_->SetEnabled(c != nullptr && c->IsGameStarted && !c->IsPaused && !c->IsInCountdown && !c->IsGameOver);
}

bool UIInGameViewControllerQix::IsPauseMenuShowing() const {
  const Widget* panel = Part("pause_panel");
  return panel != nullptr && panel->ActiveSelf();
}

bool UIInGameViewControllerQix::IsResurrectMenuShowing() const { return resurrectMenu_->IsShowing(); }

bool UIInGameViewControllerQix::IsRunOverShowing() const {
  const Widget* panel = Part("run_over");
  return panel != nullptr && panel->ActiveSelf();
}

void UIInGameViewControllerQix::ShowModal(std::string_view path, bool on) {
  if (Widget* panel = Part(path)) panel->SetActive(on);
  // Asked again after the change and over all three panels, so closing one while another is open
  // keeps the modal mask. Full input returns only when the last one closes.
  const bool anyOpen = IsPauseMenuShowing() || IsResurrectMenuShowing() || IsRunOverShowing();
  root_.SetEventMask(anyOpen ? kModalEventMask : 0xFFFFFFFFu);
}

void UIInGameViewControllerQix::OnPause() {
  if (controller_ == nullptr || player_ == nullptr) return;
  // All refusals come before the HUD changes, so a refused pause leaves nothing half shown. The
  // pause button and the back key both rely on these tests.
  if (player_->dying || player_->IsDead || controller_->IsPaused) return;
  if (!controller_->IsGameStarted || controller_->IsGameOver) return;
  ShowPauseButton(false);
  meter_->Pause();
  if (Widget* home = Part("pause_panel/home")) home->SetActive(ShowHomeButton);
  ShowModal("pause_panel", true);
  pauseMenu_->ShowPauseMenu(*player_);
  ShrinkPeripheralUIelementsDuringPause();
  controller_->OnPauseClickedUI();
  if (adverts_ != nullptr) adverts_->AtMoment(AdvertMoment::RunPaused);
}

// Null switches the advert moments off. The resurrect menu holds its own copy of the pointer, so
// both are set together; neither is freed here.
void UIInGameViewControllerQix::UseAdverts(AdvertChoice* adverts) {
  adverts_ = adverts;
  resurrectMenu_->adverts = adverts;
}

void UIInGameViewControllerQix::Unpause() {
  // Keeps a second press, or a call without a pause, from starting the run's countdown again.
  if (!IsPauseMenuShowing()) return;
  meter_->UnPause();
  ShowModal("pause_panel", false);
  // The run comes back through its 3-2-1, which brings the bars back at its end.
  if (controller_ != nullptr) controller_->OnUnPauseClickedUI();
  if (adverts_ != nullptr) adverts_->AtMoment(AdvertMoment::RunUnpaused);
}

void UIInGameViewControllerQix::ExitGame() {
  if (!IsPauseMenuShowing()) return;
  ShowModal("pause_panel", false);
  if (controller_ != nullptr) {
    // The pause has stopped the game clock; it must run again before the menus take over.
    controller_->TimeScale = 1.0f;
    controller_->MenusEntered();
  }
  onExitGame.Raise();
  // Without menus the run-over panel stands in for them, with its way back into a run.
  if (!onHomePressed) OnPostRunOpened();
}

void UIInGameViewControllerQix::OnPowerButton() {
  if (controller_ == nullptr) return;
  if (controller_->IsPaused) return;
  controller_->UsePower();
  if (controller_->IsTutorialMode) {
    // In the tutorial the press is the awaited step: the pointing finger goes, the wait starts
    // from zero and the next step may show.
    if (Widget* finger = Part("tutorial/power_meter_finger")) finger->SetActive(false);
    controller_->TimeSinceTutorialEnded = 0.0f;
    controller_->canShowNextTutorialStep = true;
  }
}

// ---------------------------------------------------------------- save-me and run over

void UIInGameViewControllerQix::OpenResurrectMenu() {
  if (controller_ == nullptr) return;
  resurrectMenu_->enableResurrectMenu();
}

void UIInGameViewControllerQix::ContinueWithGems() { resurrectMenu_->OnContinueButtonClick(); }

void UIInGameViewControllerQix::DeclineSaveMe() { resurrectMenu_->EndGame(); }

void UIInGameViewControllerQix::SetDeathPortrait(int deathType) {
  lastDeathType_ = deathType;
  if (onDeathPortrait) onDeathPortrait(deathType);
}

void UIInGameViewControllerQix::OnPostRunOpened() {
  // The save-me offer may still be open at this point, for instance after it was declined; closing
  // it also recomputes the event mask.
  ShowModal("resurrect_menu", false);
  ShowPauseButton(false);
  bonus_->SetEnabled(false);
  bonus_->HideFastTravel();
  // With the panel not in use, the HUD only clears its own controls away.
  if (RunOverPanelInUse) ShowRunOver();
}

void UIInGameViewControllerQix::ShowRunOver() {
  // The cast drops the fraction: 812.9 metres show as 812. Without a run or runner the panel shows
  // zeros.
  const int distance = controller_ != nullptr ? static_cast<int>(controller_->DistanceTraveled) : 0;
  const int score = player_ != nullptr ? player_->Score : 0;
  const int coins = player_ != nullptr ? player_->CoinCountTotal : 0;
  SetText("run_over/distance_label", engine::Format(Words("Lbl_RunDistance"), distance));
  SetText("run_over/score_label", engine::Format(Words("Lbl_RunScore"), score));
  SetText("run_over/coins_label", engine::Format(Words("Lbl_RunCoins"), coins));
  // The button appears only if a handler is set, the same condition `LeaveRunOverForMenus` tests.
  if (Widget* menu = Part("run_over/menu")) menu->SetActive(static_cast<bool>(onRunOverMenu));
  ShowModal("run_over", true);
}

void UIInGameViewControllerQix::RunAgain() {
  // A second press finds the panel closed and cannot restart the run twice.
  if (!IsRunOverShowing()) return;
  ShowModal("run_over", false);
  // The run restarts before the HUD resets, so the reset reads the new run's totals and not those
  // of the finished one.
  if (controller_ != nullptr) controller_->OnRestartClickedUI();
  ResetForRun();
  // A new run starts without a countdown: the bar it offers can be used at once.
  EnableBarForRunningRun();
  // Must follow the reset, which writes 0 whatever score the runner starts with.
  if (player_ != nullptr) SetScore(player_->Score);
  onRunAgain.Raise();
}

void UIInGameViewControllerQix::LeaveRunOverForMenus() {
  if (!IsRunOverShowing() || !onRunOverMenu) return;
  // Closed before the handler runs, so the handler starts with the event mask already recomputed.
  ShowModal("run_over", false);
  onRunOverMenu();
}

// The HUD's half of `RunAgain`: no restart and no event, so the caller has to have the run in its
// new state before calling.
void UIInGameViewControllerQix::PrepareForRun() {
  ResetForRun();
  EnableBarForRunningRun();
  if (player_ != nullptr) SetScore(player_->Score);
}

// ---------------------------------------------------------------- tutorial

TutorialPanel* UIInGameViewControllerQix::ShowHint(Hint which) {
  HintPanel& chosen = hints_[static_cast<std::size_t>(which)];
  // A missing panel returns null and leaves the hint on show alone; callers have to test the
  // result.
  if (!chosen.widget) return nullptr;
  // One hint at a time: the new one replaces whatever was still fading.
  for (HintPanel& hint : hints_) {
    hint.visible = false;
    hint.alpha = 0.0f;
    if (Widget* w = hint.widget.Get()) w->SetActive(false);
  }
  // Handed back still invisible: the caller sets `visible` and `alpha`, and `MirrorHints` carries
  // them to the widget at the next refresh.
  return &chosen;
}

void UIInGameViewControllerQix::MirrorHints() {
  for (HintPanel& hint : hints_) {
    Widget* w = hint.widget.Get();
    if (w == nullptr) continue;
    // Both are needed: a visible hint faded to 0 is switched off, not left as an active but
    // transparent widget.
    const bool shown = hint.visible && hint.alpha > 0.0f;
    if (w->ActiveSelf() != shown) w->SetActive(shown);
    // A fade may overshoot in the panel's own value; the widget gets 0 to 1 only.
    w->alpha = std::clamp(hint.alpha, 0.0f, 1.0f);
  }
}

TutorialPanel* UIInGameViewControllerQix::ShowJumpInstruction() { return ShowHint(Hint::Jump); }
TutorialPanel* UIInGameViewControllerQix::ShowKestorInstruction() { return ShowHint(Hint::Companion); }
TutorialPanel* UIInGameViewControllerQix::ShowTurnInstruction() { return ShowHint(Hint::Turn); }
TutorialPanel* UIInGameViewControllerQix::ShowSlideInstruction() { return ShowHint(Hint::Slide); }
TutorialPanel* UIInGameViewControllerQix::ShowAvoidInstruction() { return ShowHint(Hint::Avoid); }
TutorialPanel* UIInGameViewControllerQix::ShowMeterInstruction() { return ShowHint(Hint::Meter); }
TutorialPanel* UIInGameViewControllerQix::ShowBalloonInstruction() { return ShowHint(Hint::Balloon); }

TutorialPanel* UIInGameViewControllerQix::ShowTiltInstruction(bool balloon) {
  // One panel serves both tilt lessons, so its text is chosen before it shows.
  SetKey("tutorial/tilt_panel/text", balloon ? "Tut_AvoidCrystals" : "Tut_TiltToCollect");
  return ShowHint(Hint::Tilt);
}

void UIInGameViewControllerQix::ShowSwipe(const char* sprite, Vec2 direction) {
  auto* arrow = dynamic_cast<Sprite*>(Part("tutorial/swipe_arrow"));
  if (arrow == nullptr) return;
  // An earlier arrow still fading would go on changing the alpha, and its completion would hide
  // the new arrow.
  root_.Tweens().KillAll(*arrow);
  arrow->spriteName = sprite;
  arrow->SetActive(true);
  arrow->alpha = 1.0f;
  // Starts half the travel behind home and ends half beyond it: for direction (1, 0), from 60 left
  // of home to 60 right of it.
  arrow->position = swipeHome_ - direction * (kSwipeTravel * 0.5f);
  // The arrow slides the way the finger should go, then fades.
  root_.Tweens().TweenPosition(*arrow, swipeHome_ + direction * (kSwipeTravel * 0.5f), kSwipeHintSeconds * 0.6f)
      .SetEase(engine::ui::Ease::OutQuad);
  // The fade waits for the slide's 0.6 share and takes the other 0.4, so the two fill
  // `kSwipeHintSeconds` exactly.
  root_.Tweens()
      .TweenAlpha(*arrow, 0.0f, kSwipeHintSeconds * 0.4f)
      .SetDelay(kSwipeHintSeconds * 0.6f)
      .OnComplete([arrow] { arrow->SetActive(false); });
}

void UIInGameViewControllerQix::StartPowerMeterFinger() {
  SetKey("tutorial/power_meter_finger/text", "Tut_PowerMeter");
  if (Widget* finger = Part("tutorial/power_meter_finger")) finger->SetActive(true);
}

void UIInGameViewControllerQix::ShowCollectCoinsTutorial() {
  if (Widget* hint = Part("tutorial/collect_coins_hint")) hint->SetActive(true);
}

void UIInGameViewControllerQix::HideCollectCoinsTutorial() {
  if (Widget* hint = Part("tutorial/collect_coins_hint")) hint->SetActive(false);
}

void UIInGameViewControllerQix::ShowFastTravel() {
  // The offer depends on the environment set the track is in, so without a track there is none.
  if (controller_ == nullptr || controller_->Track == nullptr) return;
  bonus_->OfferFastTravel(controller_->Track->CurrentEnvironmentSetId());
}

void UIInGameViewControllerQix::HideFastTravel() { bonus_->HideFastTravel(); }

void UIInGameViewControllerQix::ShowTutorialMessage(std::string_view localisedKey, TutorialMessageType type) {
  auto* label = dynamic_cast<Label*>(Part("tutorial/tutorial_message"));
  if (label == nullptr) return;
  // The previous message's fade would otherwise dim this one, and its completion would hide it
  // early.
  root_.Tweens().KillAll(*label);
  SetKey(*label, localisedKey);
  // A type outside the table falls to its nearest end instead of reading past it.
  const int index = std::clamp(static_cast<int>(type), 0, 2);
  label->color = kMessageColors[index];
  label->alpha = 1.0f;
  label->SetActive(true);
  // The text stays at full strength for the hold time, then fades and is switched off, which
  // `TutorialLabelVisible` reports.
  root_.Tweens()
      .TweenAlpha(*label, 0.0f, kMessageFadeSeconds)
      .SetDelay(kMessageHoldSeconds)
      .OnComplete([label] { label->SetActive(false); });
}

bool UIInGameViewControllerQix::TutorialButtonVisible(bool utility) const {
  const BonusButtons* bar = BonusBarButtons();
  // A hidden bar shows neither kind of button, whatever it could offer.
  if (bar == nullptr || !bar->IsShown()) return false;
  return utility ? bar->CanShowConsumables() : bar->CanShowModifiers();
}

void UIInGameViewControllerQix::ShowAbilityTutorial(bool isUtility) {
  ShowTutorialMessage(isUtility ? "Tut_HUD_Cons" : "Tut_InGame_ModifierPrompt_1", TutorialMessageType::MSG);
  // The prompt appears without a run too, but only a bound run can record that it was played.
  if (controller_ == nullptr) return;
  if (isUtility) {
    controller_->MarkUtilityTutorialPlayed();
  } else {
    controller_->MarkAbilityTutorialPlayed();
  }
}

bool UIInGameViewControllerQix::TutorialLabelVisible() const {
  const Widget* label = Part("tutorial/tutorial_message");
  // Counts the whole chain of parents, unlike the menu checks, which ask only the panel itself: a
  // label under a hidden parent is not visible.
  return label != nullptr && label->ActiveInHierarchy();
}
