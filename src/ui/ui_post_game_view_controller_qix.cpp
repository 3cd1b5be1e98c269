/*
 * Plays a finished run's results as a chain of page animations, then opens the screen for browsing
 * and leaving. ShowAfterRun resets the state and starts the first page; page routines go through
 * Present, which tracks one presentation at a time, and AllAnimEnded ends the chain.
 * playAnimations decides whether a page animates or appears finished; canSwitchPages lets the tabs
 * respond and turns the speed-up off. Refresh times the reward pop-up alongside the pages. The
 * menu, upgrades and play buttons stop the presentation and restore the time scale before the
 * screen disappears.
 */
#include "ui/ui_post_game_view_controller_qix.h"

#include "common/kx.h"
#include "engine/engine.h"
#include "engine/player_prefs.h"
#include "engine/routine_scheduler.h"
#include "engine/text_format.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "localisation/localization.h"
#include "objectives/objectives_manager.h"
#include "run/audio_effects.h"
#include "run/audio_manager.h"
#include "run/game_controller.h"
#include "ui/advert_choice.h"
#include "ui/content_delivery_status.h"
#include "ui/menu_tutorials.h"
#include "ui/objectives_root.h"
#include "ui/stats_root.h"
#include "ui/ui_leaderboard_view_controller_qix.h"
#include "ui/ui_inventory_view_controller_qix.h"
#include "ui/ui_manager_qix.h"
#include "ui/weekly_root.h"

using engine::ui::Widget;

namespace {

engine::RoutineScheduler& Routines() { return engine::Engine::Shared().routines(); }

void Play(Effects effect) {
  if (AudioManager* audio = AudioManager::sharedInstance) audio->PlayFX(effect);
}

}  // namespace

UIPostGameViewControllerQix::UIPostGameViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIViewControllerQix(root, "UIPostGameViewControllerQix", layout) {
  // Each page keeps to its own part of the layout and is handed this screen to call back into.
  // Later methods use the three pointers without a null check, so they must be set here.
  weekly_ = std::make_unique<WeeklyRoot>(*this, Part("weekly_page"));
  objectives_ = std::make_unique<ObjectivesRoot>(*this, Part("objectives_page"));
  stats_ = std::make_unique<StatsRoot>(*this, Part("stats_page"));
  Wire();
}

// This body runs before the pages are destroyed, so the scheduler does not go on running a routine
// that a page created.
UIPostGameViewControllerQix::~UIPostGameViewControllerQix() { StopPresentation(); }

void UIPostGameViewControllerQix::Wire() {
  Connect("speed_up_button", [this] { OnSpeedUpButton(); });
  Connect("reward_panel/button", [this] { OnRewardButtonClicked(); });
  Connect("bottom_panel/menu_button", [this] { OnMenuClicked(); });
  Connect("bottom_panel/upgrades_button", [this] { OnUpgradesClicked(); });
  Connect("bottom_panel/play_button", [this] { OnPlayClicked(); });
  Connect("tabs/weekly_tab", [this] {
    // The tabs stay hidden during the presentation, and the flag guards the handlers as well: a
    // page change at that point would start a second chain from the middle of the first.
    if (canSwitchPages) ShowWeeklyChallengesPage();
  });
  Connect("tabs/objectives_tab", [this] {
    if (canSwitchPages) ShowObjectivesPage();
  });
  Connect("tabs/stats_tab", [this] {
    if (canSwitchPages) ShowStatsPage();
  });
}

// The report is borrowed, so its owner must keep it alive while the screen uses it. The fallback
// is a member rather than a temporary, which keeps the returned reference valid as long as the
// screen.
const RunFoldReport& UIPostGameViewControllerQix::Report() const { return report != nullptr ? *report : empty_; }

bool UIPostGameViewControllerQix::IsBottomPanelShown() const {
  const Widget* panel = Part("bottom_panel");
  return panel != nullptr && panel->ActiveInHierarchy();
}

// An id alone proves nothing, because it stays set after the routine has run out; the scheduler
// has to confirm it.
bool UIPostGameViewControllerQix::IsPresenting() const {
  return presentation_ != 0 && Routines().IsRunning(presentation_);
}

// ---------------------------------------------------------------- opening and pages

void UIPostGameViewControllerQix::ShowAfterRun(bool weeklyFirst) {
  if (UIManagerQix* screens = UIManagerQix::SharedInstance) screens->Adverts().AtMoment(AdvertMoment::PostRunOpened);
  // A routine left from an earlier showing is stopped before the flags change, or it could still
  // reach AllAnimEnded and open the tabs early.
  StopPresentation();
  appear();
  canSwitchPages = false;
  // Must be set before a page is shown below: the page methods read it to choose between animating
  // and showing the final state.
  playAnimations = true;
  ShowingRewardPanel = false;
  Hide("reward_panel");
  Hide("bottom_panel");
  Hide("tabs");
  SetShown("speed_up_button", true);
  // OnSpeedUpButton and AllAnimEnded leave the button disabled, so each showing has to enable it
  // again.
  if (auto* speedUp = Part<engine::ui::Button>("speed_up_button")) speedUp->SetEnabled(true);
  stats_->Reset();
  // A weekly page without challenges has nothing to play: the objectives come first.
  if (weeklyFirst && !Report().weekly.empty()) {
    ShowWeeklyChallengesPage();
  } else {
    ShowObjectivesPage();
  }
}

void UIPostGameViewControllerQix::ActivatePage(PageId page) {
  page_ = page;
  weekly_->SetActive(page == PageId::Weekly);
  objectives_->SetActive(page == PageId::Objectives);
  stats_->SetActive(page == PageId::Stats);
}

void UIPostGameViewControllerQix::ShowWeeklyChallengesPage() {
  ActivatePage(PageId::Weekly);
  weekly_->EnterWeeklyChallengesPage(Report(), playAnimations);
  if (playAnimations) Present(weekly_->Present(Report()));
}

void UIPostGameViewControllerQix::ShowObjectivesPage() {
  ActivatePage(PageId::Objectives);
  objectives_->EnterObjectivesPage(Report(), playAnimations);
  if (playAnimations) Present(objectives_->DoObjectivesPresentation(Report()));
}

// Unlike the other two pages, this one does not start its routine when animating;
// StartStatsAnimation does that as a separate step. Once playAnimations is off, the finished
// figures appear directly.
void UIPostGameViewControllerQix::ShowStatsPage() {
  ActivatePage(PageId::Stats);
  if (playAnimations) {
    stats_->EnterStatsPage(Report());
  } else {
    stats_->ShowFinal(Report());
  }
}

void UIPostGameViewControllerQix::StartStatsAnimation() {
  if (playAnimations) Present(stats_->StartAnimSeq(Report()));
}

// The order matters: the page is cleared, then entered, then animated. After AllAnimEnded the last
// step does nothing and ShowStatsPage has already put up the final figures.
void UIPostGameViewControllerQix::AnimateStatsIn() {
  stats_->Reset();
  ShowStatsPage();
  StartStatsAnimation();
}

void UIPostGameViewControllerQix::Present(engine::Routine routine) {
  // A page hands over to the next from inside its own routine, which then ends by itself.
  if (presentation_ != 0 && Routines().Current() != presentation_) Routines().Stop(presentation_);
  presentation_ = Routines().Start(nullptr, std::move(routine));
}

// When called from inside the presentation, the routine is forgotten but not stopped, and it runs
// on to its own end. Calling this twice is harmless, since a zero id is skipped.
void UIPostGameViewControllerQix::StopPresentation() {
  if (presentation_ != 0 && Routines().Current() != presentation_) Routines().Stop(presentation_);
  presentation_ = 0;
}

// ---------------------------------------------------------------- end of the pages

void UIPostGameViewControllerQix::AllAnimEnded() {
  // The pages may have been running at ten times the speed; the menus that follow need the normal
  // pace.
  SetTimeScale(1.0f);
  if (auto* speedUp = Part<engine::ui::Button>("speed_up_button")) speedUp->SetEnabled(false);
  Hide("speed_up_button");
  // Music that is already the menu's is left alone, so it does not start over and its multiplier
  // is not touched.
  if (AudioManager* audio = AudioManager::sharedInstance; audio != nullptr && !audio->IsMenuMusicPlaying()) {
    audio->SwitchToMainMenuMusic(4.0f);
    audio->SetMusicMultiplier(0.6f);
  }
  // Cleared before the tabs are freed, so a page opened from a tab shows its end state instead of
  // replaying its animation.
  playAnimations = false;
  // The run's records are in: the standings may have moved.
  if (UIManagerQix* screens = UIManagerQix::SharedInstance; screens != nullptr && screens->leaderboardVC) {
    screens->leaderboardVC->RefreshLeaderboards();
  }
  CanSwitchPages();
  RankPromptBookkeeping();
  Show("bottom_panel");
  if (Widget* panel = Part("bottom_panel")) {
    // The panel starts flat, at full width and no height, and unfolds to full height in 0.3
    // seconds.
    panel->scale = {1.0f, 0.0f};
    Root().Tweens().TweenScale(*panel, {1.0f, 1.0f}, 0.3f);
  }
}

void UIPostGameViewControllerQix::CanSwitchPages() {
  canSwitchPages = true;
  Show("tabs");
  if (UIManagerQix* screens = UIManagerQix::SharedInstance; screens != nullptr && screens->menuTutorials) {
    screens->menuTutorials->SendEvent(4);
  }
  if (controller != nullptr) controller->MenusEntered();
}

// Acts once per newly reached rank. With lastPromptedLevel at 3 and a rank of 4, gained is 1, the
// new rank is stored, and (4 - 2) % 2 is 0, so the download prompts start. At rank 5, (5 - 2) % 2
// is 1: the rank is stored but nothing is prompted.
void UIPostGameViewControllerQix::RankPromptBookkeeping() {
  UIManagerQix* screens = UIManagerQix::SharedInstance;
  if (screens == nullptr) return;
  const int rank = Report().rankAfter;
  const int gained = rank - screens->lastPromptedLevel;
  if (gained <= 0) return;
  // Written both to the preferences and to the manager's copy, which is the one compared above.
  // This happens even when no prompt follows, so the same rank is not considered again.
  engine::PlayerPrefs::SetInt("LastPromptedLevel", rank);
  screens->lastPromptedLevel = rank;
  const bool safe = controller == nullptr || controller->IsSafeToUpdateWeeklyObjectives();
  if (safe && (rank - 2) % kDownloadPromptInterval == 0) screens->StartDownloadPrompts(true, false, false, {});
}

// ---------------------------------------------------------------- the reward pop-up

void UIPostGameViewControllerQix::ShowRewardPanelDelay(const RunFoldReward& reward, float seconds) {
  // Set at the request, not when the panel becomes visible, so the back key can also cancel a
  // pop-up that is still waiting.
  ShowingRewardPanel = true;
  const std::string text =
      engine::Format(Localization::SharedInstance().Get("Lbl_LevelReward"), reward.value);
  SetText("reward_panel/text", text);
  if (auto* icon = Part<engine::ui::Sprite>("reward_panel/icon")) {
    icon->spriteName = std::string(ObjectivesManager::GetRewardIconName(reward.type));
  }
  // Times are points on clock_, and -1 means nothing is scheduled. A second request replaces the
  // text, the icon and the time of one still waiting; there is no queue.
  rewardShowAt_ = clock_ + seconds;
  rewardHideAt_ = -1.0f;
}

void UIPostGameViewControllerQix::OnRewardButtonClicked() { HideRewardPanel(); }

void UIPostGameViewControllerQix::HideRewardPanel() {
  rewardShowAt_ = rewardHideAt_ = -1.0f;
  Hide("reward_panel");
  ShowingRewardPanel = false;
}

// With clock_ at 20 and a delay of 1.5, the panel appears on the first frame at or after 21.5. If
// that frame falls at 21.52, it hides at about 29.52, because the eight seconds count from the
// actual showing.
void UIPostGameViewControllerQix::Refresh(float dt, float) {
  clock_ += dt;
  if (rewardShowAt_ >= 0.0f && clock_ >= rewardShowAt_) {
    // Disarmed at once, or the panel would be shown and its sound played again on every following
    // frame.
    rewardShowAt_ = -1.0f;
    rewardHideAt_ = clock_ + kRewardPanelHoldSeconds;
    Show("reward_panel");
    Play(Effects::qix_UI_Menu_levelUp);
    if (Widget* panel = Part("reward_panel")) {
      panel->scale = {0.0f, 0.0f};
      Root().Tweens().TweenScale(*panel, {1.0f, 1.0f}, 0.3f).SetEase(engine::ui::Ease::OutBack);
    }
  }
  if (rewardHideAt_ >= 0.0f && clock_ >= rewardHideAt_) HideRewardPanel();
  if (page_ == PageId::Weekly) weekly_->Refresh();
}

// ---------------------------------------------------------------- buttons and keys

void UIPostGameViewControllerQix::SetTimeScale(float scale) {
  if (controller != nullptr) controller->TimeScale = scale;
}

void UIPostGameViewControllerQix::OnSpeedUpButton() {
  // Once the pages may be switched the presentation is over, and speeding up would only hurry the
  // menus.
  if (!IsShowing() || canSwitchPages) return;
  SetTimeScale(kSpeedUpTimeScale);
  if (auto* speedUp = Part<engine::ui::Button>("speed_up_button")) speedUp->SetEnabled(false);
}

void UIPostGameViewControllerQix::LeaveForMenus() {
  StopPresentation();
  HideRewardPanel();
  // However the screen is left, the game's clock runs at its own pace again.
  SetTimeScale(1.0f);
  disappear();
  if (UIManagerQix* screens = UIManagerQix::SharedInstance) screens->LeaveRunOverForMenus();
}

void UIPostGameViewControllerQix::OnMenuClicked() {
  if (!IsShowing()) return;
  // The advertising side is told before the screen is torn down. The upgrades button also goes
  // through LeaveForMenus but skips this call.
  if (UIManagerQix* screens = UIManagerQix::SharedInstance) screens->Adverts().AfterMenuButton("PostGameMenu");
  LeaveForMenus();
}

void UIPostGameViewControllerQix::OnUpgradesClicked() {
  if (!IsShowing()) return;
  // The run is left for the menus first and the store page is opened on top of that. Without an
  // inventory screen the player still ends up in the menus.
  LeaveForMenus();
  UIManagerQix* screens = UIManagerQix::SharedInstance;
  if (screens == nullptr || !screens->inventoryVC) return;
  screens->inventoryVC->ShowPage(0);
  screens->ShowScreen(*screens->inventoryVC);
}

void UIPostGameViewControllerQix::OnPlayClicked() {
  if (!IsShowing()) return;
  UIManagerQix* screens = UIManagerQix::SharedInstance;
  if (screens == nullptr) return;
  // Checked before anything is torn down, so returning here leaves the screen and its presentation
  // as they were.
  if (screens->Content().IsDownloading(ContentDeliveryStatus::Download::Environments)) {
    // The set on its way comes first: its prompt shows and the screen stays.
    screens->StartDownloadPrompts(true, false, true, {});
    return;
  }
  StopPresentation();
  HideRewardPanel();
  SetTimeScale(1.0f);
  disappear();
  // The finished world is put back to its start line, then played as from the hub.
  screens->onRunLeft.Raise();
  screens->OnPlayClicked();
}

// Takes the key for the reward pop-up, whether waiting or visible. Marking the press handled makes
// OnEscapeButtonClicked ignore it, so one press does not also leave the screen.
void UIPostGameViewControllerQix::OnEscapeButtonClickedModel(engine::ui::BackKeyPress& press) {
  if (press.handled || !ShowingRewardPanel) return;
  press.handled = true;
  HideRewardPanel();
}

void UIPostGameViewControllerQix::OnEscapeButtonClicked(engine::ui::BackKeyPress& press) {
  if (press.handled) return;
  press.handled = true;
  // While the controller says the weekly objectives may not be updated yet, the back key speeds
  // the pages up instead of leaving. The press counts as handled either way.
  const bool safe = controller == nullptr || controller->IsSafeToUpdateWeeklyObjectives();
  if (safe) {
    OnMenuClicked();
  } else {
    OnSpeedUpButton();
  }
}

void UIPostGameViewControllerQix::disappear() {
  // Stopped before the base class hides the screen, so no routine goes on driving pages that are
  // no longer shown.
  StopPresentation();
  UIViewControllerQix::disappear();
  if (UIManagerQix* screens = UIManagerQix::SharedInstance) screens->Adverts().AtMoment(AdvertMoment::PostRunClosed);
}

void UIPostGameViewControllerQix::SetDeathPortrait(int deathType) { stats_->SetDeathPortrait(deathType); }

void UIPostGameViewControllerQix::PlayCompletionSound() { Play(Effects::qix_UI_Menu_levelMax); }

void UIPostGameViewControllerQix::PlayRowSound() { Play(Effects::qix_UI_scoreTallyBar); }
