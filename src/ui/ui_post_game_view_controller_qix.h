#pragma once

#include <memory>
#include <string_view>

#include "engine/routine.h"
#include "objectives/run_fold_report.h"
#include "ui/ui_view_controller_qix.h"

class GameController;
class ObjectivesRoot;
class StatsRoot;
class WeeklyRoot;

// The post-run screen: the weekly page, the objectives page and the statistics page, played
// one after another from the folded run's report, then the bottom panel with menu, store and
// play, and the pages free to switch. The speed-up runs the pages ten times faster.
class UIPostGameViewControllerQix : public UIViewControllerQix {
 public:
  static constexpr float kSpeedUpTimeScale = 10.0f;
  static constexpr float kRewardPanelHoldSeconds = 8.0f;
  static constexpr int kDownloadPromptInterval = 2;
  enum class PageId { Weekly, Objectives, Stats };

  explicit UIPostGameViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/post_game");
  ~UIPostGameViewControllerQix() override;

  GameController* controller = nullptr;
  // What the fold did; the pages show it and grant nothing. Without one they show an empty run.
  const RunFoldReport* report = nullptr;

  // Opens on the weekly page (true) or the objectives page.
  void ShowAfterRun(bool weeklyFirst);

  void ShowWeeklyChallengesPage();
  void ShowObjectivesPage();
  void ShowStatsPage();
  void StartStatsAnimation();
  void AnimateStatsIn();
  void AllAnimEnded();
  void CanSwitchPages();
  void ShowRewardPanelDelay(const RunFoldReward& reward, float seconds);
  void OnRewardButtonClicked();
  void OnSpeedUpButton();
  void OnMenuClicked();
  void OnUpgradesClicked();
  void OnPlayClicked();
  void SetDeathPortrait(int deathType);
  void PlayCompletionSound();
  void PlayRowSound();

  void disappear() override;
  void OnEscapeButtonClickedModel(engine::ui::BackKeyPress& press) override;
  void OnEscapeButtonClicked(engine::ui::BackKeyPress& press) override;
  void Refresh(float dt, float unscaledDt) override;

  engine::ui::UiRoot& Interface() const { return Root(); }
  PageId CurrentPage() const { return page_; }
  bool canSwitchPages = false;
  bool ShowingRewardPanel = false;
  bool playAnimations = false;
  bool IsBottomPanelShown() const;
  bool IsPresenting() const;
  StatsRoot& Stats() { return *stats_; }

 private:
  void Wire();
  void ActivatePage(PageId page);
  void Present(engine::Routine routine);
  void StopPresentation();
  void HideRewardPanel();
  void SetTimeScale(float scale);
  void RankPromptBookkeeping();
  void LeaveForMenus();
  const RunFoldReport& Report() const;

  std::unique_ptr<WeeklyRoot> weekly_;
  std::unique_ptr<ObjectivesRoot> objectives_;
  std::unique_ptr<StatsRoot> stats_;
  RunFoldReport empty_;
  PageId page_ = PageId::Objectives;
  engine::RoutineId presentation_ = 0;
  float rewardHideAt_ = -1.0f;
  float rewardShowAt_ = -1.0f;
  float clock_ = 0.0f;
};
