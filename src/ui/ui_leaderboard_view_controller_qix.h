#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/leaderboard_row.h"
#include "ui/notification_icons.h"
#include "ui/ui_menu_screen_qix.h"

// The leaderboards: the top distances and the top scores on two tabs, the player's own row
// lit, the player's ranks below. Each opening asks for fresh standings; a failed refresh
// keeps the rows shown and says so.
class UILeaderboardViewControllerQix : public UIMenuScreenQix {
 public:
  // The rows the layout has, so the rows asked for.
  static constexpr int kRowCount = 8;
  enum class Board { Distance = 0, Score = 1 };

  struct Standings {
    std::vector<LeaderboardRow> distances;
    std::vector<LeaderboardRow> scores;
    // The player's ranks as last known (0 or less: none yet).
    int yourDistanceRank = -1;
    int yourScoreRank = -1;
    // The message key of the last refresh's failure; empty when it went well.
    std::string errorKey;
    bool loading = false;
  };

  explicit UILeaderboardViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/leaderboards");

  // Shows the distance board with its badges and asks for fresh standings.
  void appear() override;
  // Asks the session for the standings (the screen need not show); they come back through
  // SetStandings.
  void RefreshLeaderboards();
  // Opening a board is seeing its moves: its position events are cleared.
  void ShowBoard(Board board);
  Board CurrentBoard() const { return board_; }
  void SetStandings(Standings standings);
  const Standings& Shown() const { return standings_; }
  // The tab badges as the notification service has them now.
  void RefreshBadges();

  // Bound by the session: fetches the standings and answers with SetStandings.
  std::function<void()> refreshLeaderboards;

 private:
  void ShowRows();
  void ClearShownBoardNotices();
  void ShowStatus();

  NotificationIcons badges_;
  Standings standings_;
  Board board_ = Board::Distance;
};
