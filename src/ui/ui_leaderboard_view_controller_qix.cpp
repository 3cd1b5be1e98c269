/*
 * Draws one of two leaderboards from a held copy of the standings and keeps the tab badges in step
 * with it. Opening the screen draws the distance board from what is already held, then asks the
 * bound callback for newer standings, which come back through SetStandings. Opening a board and
 * receiving standings share one path: clear the visible board's position notices, redraw the
 * badges, then fill the rows, the rank and the status line. The chosen board is shared by all
 * these steps, so it is set before any of them runs.
 */
#include "ui/ui_leaderboard_view_controller_qix.h"

#include "engine/text_format.h"
#include "engine/ui/sprite.h"
#include "localisation/localization.h"
#include "notifications/notification_system.h"

namespace {

struct BoardTab {
  UILeaderboardViewControllerQix::Board board;
  std::string_view tab;
  OneShotNotificationType up;
  OneShotNotificationType down;
};
// Indexed by the number of the Board value, so the entries must stay in enum order: Distance is 0
// and Score is 1.
constexpr BoardTab kTabs[] = {
    {UILeaderboardViewControllerQix::Board::Distance, "tabs/distance_tab", OneShotNotificationType::TopDistancePositionWentUp,
     OneShotNotificationType::TopDistancePositionWentDown},
    {UILeaderboardViewControllerQix::Board::Score, "tabs/score_tab", OneShotNotificationType::TopScorePositionWentUp,
     OneShotNotificationType::TopScorePositionWentDown},
};

const BoardTab& TabOf(UILeaderboardViewControllerQix::Board board) {
  return kTabs[static_cast<int>(board)];
}

}  // namespace

UILeaderboardViewControllerQix::UILeaderboardViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIMenuScreenQix(root, "UILeaderboardViewControllerQix", layout),
      // In the order of the leaderboard screen's badge table: distance, then score.
      badges_(Screen(), {"tabs/distance_tab", "tabs/score_tab"}) {
  if (!IsLoaded()) return;
  Connect("back_button", [this] { GoBack(); });
  for (const BoardTab& tab : kTabs) Connect(tab.tab, [this, board = tab.board] { ShowBoard(board); });
}

void UILeaderboardViewControllerQix::appear() {
  UIViewControllerQix::appear();
  // The held rows are drawn before the request goes out, so a slow answer leaves the earlier
  // standings in view.
  ShowBoard(Board::Distance);
  RefreshLeaderboards();
}

void UILeaderboardViewControllerQix::RefreshLeaderboards() {
  if (refreshLeaderboards) refreshLeaderboards();
}

void UILeaderboardViewControllerQix::ShowBoard(Board board) {
  board_ = board;
  // Clearing comes before the badges are redrawn, otherwise the tab just opened would still count
  // its own moves.
  ClearShownBoardNotices();
  RefreshBadges();
  ShowRows();
}

void UILeaderboardViewControllerQix::SetStandings(Standings standings) {
  standings_ = std::move(standings);
  // A move that arrives on the board the player is looking at is seen as it comes.
  if (IsShowing()) ClearShownBoardNotices();
  RefreshBadges();
  ShowRows();
}

void UILeaderboardViewControllerQix::ClearShownBoardNotices() {
  NotificationSystem* notices = NotificationSystem::SharedInstance;
  if (notices == nullptr) return;
  notices->ClearOneShotNotification(TabOf(board_).up);
  notices->ClearOneShotNotification(TabOf(board_).down);
}

void UILeaderboardViewControllerQix::RefreshBadges() { badges_.ShowFor(UiScreenName::LEADERBOARDS); }

void UILeaderboardViewControllerQix::ShowRows() {
  const bool distance = board_ == Board::Distance;
  const std::vector<LeaderboardRow>& rows = distance ? standings_.distances : standings_.scores;
  const std::string metres = Localization::SharedInstance().Get("Lbl_MeterAb");
  for (int i = 0; i < kRowCount; ++i) {
    const std::string row = engine::Format("rows/row_{0}", i);
    // The layout's rows are fixed, so unused ones are hidden: with 3 entries rows 0 to 2 are
    // filled and 3 to 7 hidden. Entries past the eighth are not drawn.
    const bool used = i < static_cast<int>(rows.size());
    SetShown(row, used);
    if (!used) continue;
    const LeaderboardRow& entry = rows[static_cast<std::size_t>(i)];
    SetText(row + "/rank", engine::ToText(entry.rank));
    SetText(row + "/name", entry.name);
    SetText(row + "/value", distance ? engine::ToText(entry.value) + " " + metres : engine::ToText(entry.value));
    SetShown(row + "/highlight", entry.isCurrentUser);
  }
  const int yours = distance ? standings_.yourDistanceRank : standings_.yourScoreRank;
  SetShown("your_rank", yours > 0);
  if (yours > 0) SetText("your_rank", engine::Format(Localization::SharedInstance().Get("Lbl_YourRank"), yours));
  ShowStatus();
}

// What the rows cannot say: why they are old, or why there are none.
void UILeaderboardViewControllerQix::ShowStatus() {
  const std::vector<LeaderboardRow>& rows = board_ == Board::Distance ? standings_.distances : standings_.scores;
  std::string key;
  // A failure message wins even when rows are held, so old rows stay with the reason below them.
  // Loading shows only while there are no rows, and a filled board without an error hides the
  // line.
  if (!standings_.errorKey.empty()) {
    key = standings_.errorKey;
  } else if (standings_.loading && rows.empty()) {
    key = "Lbl_LeaderboardsLoading";
  } else if (rows.empty()) {
    key = "Lbl_LeaderboardsEmpty";
  }
  SetShown("status", !key.empty());
  if (!key.empty()) SetKey("status", key);
}
