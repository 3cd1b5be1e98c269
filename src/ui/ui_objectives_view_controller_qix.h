#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/objective_cell_data.h"
#include "ui/notification_icons.h"
#include "ui/ui_menu_screen_qix.h"

// The objectives screen: the current slots with the daily objective (page 0), weekly (1),
// legendary (2) and team (3) challenges.
class UIObjectivesViewControllerQix : public UIMenuScreenQix {
 public:
  enum Page { kCurrentPage = 0, kWeeklyPage = 1, kLegendaryPage = 2, kTeamPage = 3, kPageCount = 4 };

  explicit UIObjectivesViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/objectives");
  ~UIObjectivesViewControllerQix() override;

  // Shows the screen on a page: 0 current, 1 weekly, 2 legendary, 3 team (anything else: 0).
  void ShowPage(int page);
  void appear() override { ShowPage(kCurrentPage); }
  // Counts the daily objective down to the next day while the screen shows.
  void Refresh(float dt, float unscaledDt) override;

  // Rewards waiting on a page that the player has not looked at since they arrived; opening
  // the page clears them.
  int BadgeCount(int page) const;
  const std::vector<std::unique_ptr<ObjectiveCellData>>& Cells() const { return cells_; }
  // The tab badges and the screen's badges as the notification service has them now.
  void RefreshBadges();

 private:
  void Wire();
  void FillCells();
  void AddCell(std::string_view listPath, std::string name, ObjectiveRef objective, ObjectiveCellContext context);
  void ClearPageNotices(int page);
  void RefreshCurrencies();
  void RefreshCountdown();
  std::vector<int> WaitingIds(int page) const;

  // The challenge tabs' notices: weekly, team, legendary.
  NotificationIcons notices_;
  std::vector<std::unique_ptr<ObjectiveCellData>> cells_;
  // Per page, the waiting ids the player has seen there.
  std::array<std::vector<int>, kPageCount> seen_{};
  int page_ = kCurrentPage;
  void OnLanguageChanged();

  // Cell titles and the countdown are written by the screen; they follow a language change.
  std::uint32_t languageListener_ = 0;
  // The countdown's text changes once a second; it is only rebuilt then.
  std::int64_t countdownShown_ = -1;
};
