/*
 * Plays the online screens through the real window against a real game server process: challenge
 * badges, payouts, leaderboards and the scrolling news line. The fixture keeps the standings and a
 * fault word in files which the server is pointed at, so a test changes the next answer by
 * rewriting a file. A usual test starts the server, opens the hub with its address, clicks through
 * the interface, and steps frames until a reply has been dealt with. Only then does it read
 * labels, badges and notification counts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/files.h"
#include "engine/text_format.h"
#include "engine/ui/ui_test_driver.h"
#include "game/binding_fixture.h"
#include "game/window_session.h"
#include "game_server_process.h"
#include "localisation/localization.h"
#include "notifications/notification_system.h"
#include "objectives/objectives_manager.h"
#include "postrun/post_run_steps.h"
#include "profile/settings.h"
#include "run/death_types.h"
#include "run/game_player.h"
#include "ui/horizontal_scrolling_label.h"
#include "ui/ui_idol_menu_view_controller_qix.h"
#include "ui/ui_in_game_view_controller_qix.h"
#include "ui/ui_leaderboard_view_controller_qix.h"
#include "ui/ui_main_menu_view_controller_qix.h"
#include "ui/ui_manager_qix.h"

namespace {

namespace fs = std::filesystem;

const fs::path kServerData = fs::path(AMBERTRAIL_TEST_DIR) / ".." / "tools" / "game_server" / "data";

// Standings with the player at `distanceRank` on the distance list and `scoreRank` on the
// score list, under a leader called `leader`.
std::string Standings(const std::string& leader, int distanceRank, int scoreRank) {
  // The same two rows go into both lists, leader first. The player is therefore always in the
  // second row, whatever the rank fields say, which lets a test tell a rank sent by the server
  // from a row's position.
  const std::string you = R"({"name": "You", "score": 4000, "meters": 900, "rankScore": )" + std::to_string(scoreRank) +
                          R"(, "rankDistance": )" + std::to_string(distanceRank) + R"(, "isCurrentUser": true})";
  const std::string top = R"({"name": ")" + leader + R"(", "score": 90000, "meters": 6000, "rankScore": 1, "rankDistance": 1})";
  return R"({"responseCode": 200, "topScores": [)" + top + "," + you + R"(], "topDistances": [)" + top + "," + you + "]}";
}

// The window's game on the hub, talking to the real game server in its own process; the
// standings and the server's faults are files the test rewrites while the game runs.
class OnlineScreensTest : public BindingTest {
 protected:
  void SetUp() override {
    // These flags belong to the class and not to a session, so an earlier test in the same process
    // could have left them changed.
    Initializer::ResetFlagsForTests();
    dir_ = fs::temp_directory_path() / ("ambertrail_online_screens_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    ASSERT_TRUE(engine::Files::WriteAtomic(dir_ / "settings.txt", "hash-salt = screens-salt\n"));
    // Both files are in place before a server starts, as their paths go on its command line. The
    // player begins fourth on distance and third on score, and later tests measure moves from
    // there.
    WriteStandings(Standings("Tomas", 4, 3));
    SetFault("none");
  }
  // The server is a local of the test body, so it is already destroyed when its files are removed.
  void TearDown() override { fs::remove_all(dir_); }

  // The server reads this from another process while the test runs, hence the atomic write. A
  // failed assertion here ends this helper, not the test that called it.
  void WriteStandings(const std::string& text) { ASSERT_TRUE(engine::Files::WriteAtomic(dir_ / "boards.json", text)); }
  void SetFault(const std::string& fault) { ASSERT_TRUE(engine::Files::WriteAtomic(dir_ / "fault.txt", fault)); }

  std::unique_ptr<GameServerProcess> StartServer() {
    auto server = std::make_unique<GameServerProcess>(std::vector<std::string>{
        "--settings", (dir_ / "settings.txt").string(), "--challenges", (kServerData / "challenges.json").string(),
        "--news", (kServerData / "news.json").string(), "--leaderboards", (dir_ / "boards.json").string(),
        "--fault-file", (dir_ / "fault.txt").string(), "--stall-seconds", "4"});
    // Has to come before OpenOnHub, which copies the address into the settings.
    address_ = server->FirstLine();
    return server;
  }
  void OpenOnHub() {
    Settings::SetString("server-url", address_);
    Settings::SetString("hash-salt", "screens-salt");
    // One second is shorter than the four seconds the server is told to stall, so the "stall"
    // fault ends in a client timeout and well inside the ten seconds of StepUntil.
    Settings::SetString("server-timeout-seconds", "1");
    // Every opening asks again, so each step of a test sees the file as it is now.
    Settings::SetInt("leaderboard-refresh-minutes", 0);
    window_ = std::make_unique<game::WindowSession>(Options(4), false);
    window_->StartOnHub(720);
    ui_ = std::make_unique<engine::ui::UiTestDriver>(window_->Ui());
  }
  // Frames until `done`, at most ten seconds of wall time.
  template <typename Done>
  bool StepUntil(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      // Waiting on the agent before each frame gives replies time to come in, instead of spinning
      // through frames while the other process works.
      if (game::OnlineServices* online = window_->Session().Online()) online->Agent().Wait(2);
      window_->StepFrame(1.0f / 60.0f);
    }
    return true;
  }
  bool ChallengesArrived() {
    return StepUntil([] { return ObjectivesManager::GetWeeklyObjectivesClass().ActiveWeekly().size() == 2; });
  }
  // Needs a session with a server address. Without one Online() is null, so the test that runs
  // offline does not use this.
  LeaderboardManager& Boards() { return window_->Session().Online()->Leaderboards(); }
  // The leaderboard screen from the main menu, with the answer to the refresh it asked for.
  bool OpenLeaderboards() {
    // If the leaderboard screen is still open from an earlier call, this goes back to the menu
    // first, so the click opens it afresh and asks again.
    if (!window_->Screens().mainVC->IsShowing()) window_->Screens().ShowMainMenu();
    if (!ui_->Click("main_menu/LeaderboardsButton")) return false;
    // Loading ends on a failed refresh too. True therefore means the answer has been dealt with,
    // not that it was good.
    return StepUntil([&] { return !Boards().Loading(); });
  }
  bool BadgeShown(const std::string& button) { return ui_->IsShown(button + "/notice"); }
  std::string Row(int row, const char* part) {
    // The fallback keeps a label that is absent apart from one that is there but empty.
    return ui_->Text("leaderboards/rows/row_" + std::to_string(row) + "/" + part).value_or("<none>");
  }
  static std::string Words(const char* key) { return Localization::SharedInstance().Get(key); }

  fs::path dir_;
  std::string address_;
  std::unique_ptr<game::WindowSession> window_;
  // The driver is built on the window's interface. Being declared after window_, it is destroyed
  // before it.
  std::unique_ptr<engine::ui::UiTestDriver> ui_;
};

TEST_F(OnlineScreensTest, ANewChallengeLightsTheBadgesUntilItsPageIsOpened) {
  auto server = StartServer();
  OpenOnHub();
  // On the main menu before the first reply, so its badges must follow the reply by themselves.
  window_->Screens().ShowMainMenu();
  EXPECT_FALSE(BadgeShown("main_menu/ChallengesButton"));
  ASSERT_TRUE(ChallengesArrived());

  NotificationSystem& notices = *window_->Session().Notifications();
  // The server's challenge file gives two weekly challenges and one team challenge. Each kind has
  // a count of its own, so that opening one page can clear one badge and leave the other.
  EXPECT_EQ(notices.GetOneShotCount(OneShotNotificationType::NewWeeklyChallenge), 2);
  EXPECT_EQ(notices.GetOneShotCount(OneShotNotificationType::NewTeamChallenge), 1);
  EXPECT_EQ(notices.GetOneShotCount(OneShotNotificationType::ActivityChallengeCompleted), 0);
  EXPECT_TRUE(BadgeShown("main_menu/ChallengesButton"));
  EXPECT_TRUE(ui_->IsShown("main_menu/ChallengesButton/notice/exclamation")) << "new ones: the mark, no number";
  EXPECT_EQ(ui_->Text("main_menu/ChallengesButton/notice/number"), "");

  ASSERT_TRUE(ui_->Click("main_menu/ChallengesButton"));
  EXPECT_TRUE(BadgeShown("objectives/tabs/weekly"));
  EXPECT_TRUE(BadgeShown("objectives/tabs/team"));
  ASSERT_TRUE(ui_->Click("objectives/tabs/weekly"));
  // Opening the page is what clears the count. The team count stays until its own tab is clicked.
  EXPECT_EQ(notices.GetOneShotCount(OneShotNotificationType::NewWeeklyChallenge), 0);
  EXPECT_FALSE(BadgeShown("objectives/tabs/weekly"));
  EXPECT_TRUE(BadgeShown("objectives/tabs/team")) << "the team page has not been seen yet";

  // The same challenges again announce nothing new.
  window_->Session().Online()->Schedule().OnAppForegroundRefreshChallenges();
  // The count is already zero before the second download, so it only means something once that
  // download has ended.
  ASSERT_TRUE(StepUntil([] { return !Initializer::GetInitIsDownloading(); }));
  EXPECT_EQ(notices.GetOneShotCount(OneShotNotificationType::NewWeeklyChallenge), 0);
  window_->Quit();
}

TEST_F(OnlineScreensTest, AClaimedChallengeShowsInTheBalancesAtOnce) {
  auto server = StartServer();
  OpenOnHub();
  ASSERT_TRUE(ChallengesArrived());
  // "Coin Week" is done and waits to be collected: five gems.
  Player().objectivesUnclaimed.push_back(10001);
  const int gems = Player().specialCurrencyCount;
  window_->Screens().ShowMainMenu();
  ASSERT_TRUE(ui_->Click("main_menu/ChallengesButton"));
  ASSERT_TRUE(ui_->Click("objectives/tabs/weekly"));
  ASSERT_TRUE(ui_->Click("objectives/weekly/list/cell0/collect"));
  // The id has to leave the list as the gems are paid, or the same challenge could be collected
  // twice.
  EXPECT_TRUE(Player().objectivesUnclaimed.empty()) << "claimed";

  EXPECT_EQ(Player().specialCurrencyCount, gems + 5);
  // Before any frame: the balances were redrawn by the payout itself.
  EXPECT_EQ(ui_->Text("paper/currency/gems_label"), std::to_string(gems + 5));
  EXPECT_EQ(ui_->Text("idol_menu/bottom_panel/currency/gems_label"), std::to_string(gems + 5));
  window_->Quit();
}

TEST_F(OnlineScreensTest, TheLeaderboardScreenShowsTheServersRows) {
  auto server = StartServer();
  OpenOnHub();
  ASSERT_TRUE(OpenLeaderboards());
  UILeaderboardViewControllerQix& screen = *window_->Screens().leaderboardVC;
  // Distance is the board in view on opening, so the first rows are checked against the distance
  // list.
  EXPECT_EQ(screen.CurrentBoard(), UILeaderboardViewControllerQix::Board::Distance);
  EXPECT_EQ(Row(0, "name"), "Tomas");
  EXPECT_EQ(Row(0, "value"), "6000 " + Words("Lbl_MeterAb"));
  EXPECT_FALSE(ui_->IsShown("leaderboards/rows/row_0/highlight"));
  // The second row shows rank 4: the number comes from the server's rankDistance, not from the
  // position in the list.
  EXPECT_EQ(Row(1, "rank"), "4");
  EXPECT_EQ(Row(1, "name"), "You");
  EXPECT_TRUE(ui_->IsShown("leaderboards/rows/row_1/highlight")) << "the player's own row is lit";
  EXPECT_FALSE(ui_->IsShown("leaderboards/rows/row_2"));
  EXPECT_FALSE(ui_->IsShown("leaderboards/status"));
  EXPECT_EQ(ui_->Text("leaderboards/your_rank"), engine::Format(Words("Lbl_YourRank"), 4));

  ASSERT_TRUE(ui_->Click("leaderboards/tabs/score_tab"));
  EXPECT_EQ(Row(0, "value"), "90000");
  EXPECT_EQ(Row(1, "rank"), "3");
  // Changing the tab also changes the rank line, from distance rank 4 to score rank 3.
  EXPECT_EQ(ui_->Text("leaderboards/your_rank"), engine::Format(Words("Lbl_YourRank"), 3));
  EXPECT_EQ(Player().previousScoreRank, 3) << "the ranks shown are the player's known ranks";

  // Standings that move while the screen shows: the move on the board in view is seen at once,
  // the other board's tab is badged.
  WriteStandings(Standings("Tomas", 6, 2));
  screen.RefreshLeaderboards();
  ASSERT_TRUE(StepUntil([&] { return !Boards().Loading(); }));
  EXPECT_EQ(Row(1, "rank"), "2");
  NotificationSystem& notices = *window_->Session().Notifications();
  // The move up on score was made in plain view, so it leaves no notice. The move down on distance
  // was not seen and counts one.
  EXPECT_EQ(notices.GetOneShotCount(OneShotNotificationType::TopScorePositionWentUp), 0);
  EXPECT_EQ(notices.GetOneShotCount(OneShotNotificationType::TopDistancePositionWentDown), 1);
  EXPECT_FALSE(BadgeShown("leaderboards/tabs/score_tab"));
  EXPECT_TRUE(BadgeShown("leaderboards/tabs/distance_tab"));

  ASSERT_TRUE(ui_->Click("leaderboards/back_button"));
  EXPECT_TRUE(window_->Screens().mainVC->IsShowing());
  window_->Quit();
}

TEST_F(OnlineScreensTest, ARunsEndRefreshesTheStandingsAndBadgesTheMoves) {
  auto server = StartServer();
  OpenOnHub();
  ASSERT_TRUE(OpenLeaderboards());
  ASSERT_EQ(Row(0, "name"), "Tomas");
  // While the player runs, the standings move: up on distance, down on score.
  WriteStandings(Standings("Mira", 2, 5));
  window_->Screens().ShowIdolMenu();
  ASSERT_TRUE(ui_->Click("idol_menu/play"));
  window_->StepFrame(postrun::kStep);
  window_->Driver().Player()->Kill(DeathTypes::Fall, 0.0f);
  // The run is not over at the kill: the resurrect menu has to come up and be declined before the
  // pages after the run can play.
  ASSERT_TRUE(StepUntil([&] { return window_->Hud().IsResurrectMenuShowing(); }));
  ASSERT_TRUE(ui_->Click("hud/resurrect_menu/decline"));
  ASSERT_TRUE(postrun::RunPagesToTheEnd(*window_, *ui_));
  // Playing the pages to the end starts a refresh by itself. No screen was opened to ask for it,
  // so the test waits here before it reads the result.
  ASSERT_TRUE(StepUntil([&] { return !Boards().Loading(); }));

  UILeaderboardViewControllerQix& screen = *window_->Screens().leaderboardVC;
  // front() on an empty vector is undefined, so an empty list has to stop the test here.
  ASSERT_FALSE(screen.Shown().distances.empty());
  EXPECT_EQ(screen.Shown().distances.front().name, "Mira") << "asked again when the pages had played";
  NotificationSystem& notices = *window_->Session().Notifications();
  EXPECT_EQ(notices.GetOneShotCount(OneShotNotificationType::TopDistancePositionWentUp), 1);
  EXPECT_EQ(notices.GetOneShotCount(OneShotNotificationType::TopScorePositionWentDown), 1);

  ASSERT_TRUE(ui_->Click("post_game/bottom_panel/menu_button"));
  ASSERT_TRUE(window_->Screens().mainVC->IsShowing());
  EXPECT_TRUE(BadgeShown("main_menu/LeaderboardsButton"));
  // Opening lands on the distance board, which clears that badge alone. The score badge stays
  // until its tab is clicked.
  ASSERT_TRUE(OpenLeaderboards());
  EXPECT_EQ(Row(0, "name"), "Mira");
  EXPECT_FALSE(BadgeShown("leaderboards/tabs/distance_tab")) << "the board on show has been seen";
  EXPECT_TRUE(BadgeShown("leaderboards/tabs/score_tab"));
  ASSERT_TRUE(ui_->Click("leaderboards/tabs/score_tab"));
  EXPECT_FALSE(BadgeShown("leaderboards/tabs/score_tab"));
  EXPECT_EQ(notices.GetOneShotCount(OneShotNotificationType::TopScorePositionWentDown), 0);
  window_->Quit();
}

// A server can say too much: names come as plain text cut to their limit (never inside a
// character), lists cut to their limit, rows that are not rows skipped.
TEST_F(OnlineScreensTest, OversizedStandingsAreCutToWhatTheScreenCanShow) {
  // A bare string comes first, so if it were not skipped, row 0 would not be the first real entry.
  std::string rows = R"("not a row", )";
  for (int i = 0; i < 150; ++i) {
    // In a raw string the backslashes reach the file as they are, so the control characters and
    // the accented letter are JSON escapes that appear only when the reply is parsed. Meters fall
    // from 9000 as ranks rise from 1, which keeps the list in order.
    rows += R"({"name": "Bell\u0007\nRinger)" + std::string(21, 'z') + R"(\u00e9 and more", "meters": )" + std::to_string(9000 - i) +
            R"(, "rankDistance": )" + std::to_string(i + 1) + R"(, "score": 1e30},)";
  }
  // Each row ends in a comma, and JSON allows none after the last element.
  rows.pop_back();
  WriteStandings(R"({"responseCode": "200", "topScores": [], "topDistances": [)" + rows + "]}");
  auto server = StartServer();
  OpenOnHub();
  ASSERT_TRUE(OpenLeaderboards());
  // 31 bytes of plain text, then a two-byte letter that would not fit whole.
  EXPECT_EQ(Row(0, "name"), "BellRinger" + std::string(21, 'z'));
  EXPECT_EQ(Row(0, "value"), "9000 " + Words("Lbl_MeterAb"));
  EXPECT_TRUE(ui_->IsShown("leaderboards/rows/row_7"));
  // Far more is asked for than the 150 rows sent, so the limit that shows is the one on what is
  // kept.
  EXPECT_EQ(Boards().GetTopDistances(1000, true).size(), LeaderboardManager::kMaxEntries);
  EXPECT_EQ(Boards().GetTopDistances(1000, true).front().score, 0) << "a score past the integers counts as none";
  window_->Quit();
}

// Whatever goes wrong with a refresh, the rows shown stay, the screen says why they are old,
// and the next good answer replaces them.
TEST_F(OnlineScreensTest, AWrongReplyKeepsTheRowsAndSaysSo) {
  struct Case {
    const char* what;
    const char* fault;
    const char* standings;  // none: the good ones
  };
  // The first four cases fail through the fault word and keep the good standings file. The last
  // three leave the server without a fault and spoil the standings, from a file that does not
  // parse to a well-formed reply with a refusing code.
  const Case cases[] = {
      {"not JSON", "garbage", nullptr},
      {"a server error", "500", nullptr},
      {"no answer in time", "stall", nullptr},
      {"a closed connection", "close", nullptr},
      {"a file the server cannot read", "none", "{ broken"},
      {"lists that are not lists", "none", R"({"responseCode": 200, "topScores": "many", "topDistances": []})"},
      {"a refusal", "none", R"({"responseCode": 403, "topScores": [], "topDistances": []})"},
  };
  auto server = StartServer();
  OpenOnHub();
  ASSERT_TRUE(OpenLeaderboards());
  ASSERT_EQ(Row(0, "name"), "Tomas");
  // Counts the good answers so far and so names the leader expected on screen: Tomas in the first
  // case, Leader1 in the second, Leader2 in the third.
  int good = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetFault(c.fault);
    if (c.standings != nullptr) WriteStandings(c.standings);
    // True for a failed refresh as well, since it only waits for loading to end. The checks below
    // tell failure from success.
    ASSERT_TRUE(OpenLeaderboards());
    EXPECT_EQ(Row(0, "name"), good == 0 ? "Tomas" : "Leader" + std::to_string(good));
    EXPECT_TRUE(ui_->IsShown("leaderboards/status"));
    EXPECT_EQ(ui_->Text("leaderboards/status"), Words("Msg_LeaderboardsUnavailable"));

    SetFault("none");
    // A new name each round, so rows left over from an earlier answer cannot pass for the new one.
    // The ranks stay at 4 and 3, and only the leader changes.
    WriteStandings(Standings("Leader" + std::to_string(++good), 4, 3));
    ASSERT_TRUE(OpenLeaderboards());
    EXPECT_EQ(Row(0, "name"), "Leader" + std::to_string(good));
    // One good answer is enough to take the message away.
    EXPECT_FALSE(ui_->IsShown("leaderboards/status"));
  }
  window_->Quit();
}

TEST_F(OnlineScreensTest, ALongNewsLineScrollsThroughItsBoxAndNeverOutOfIt) {
  std::string body;
  // The sentence is 30 characters with its final space, so 30 of them make 900.
  for (int i = 0; i < 30; ++i) body += "The pack is faster this week. ";
  ASSERT_TRUE(engine::Files::WriteAtomic(
      dir_ / "news.json", R"({"responseCode": "200", "newsItem": [{"newsTitle": "Long read", "newsBody": ")" + body +
                              R"(", "languageShortCode": "en"}]})"));
  // Started by hand because StartServer passes the shared news file, while this test needs its
  // own.
  auto server = std::make_unique<GameServerProcess>(std::vector<std::string>{
      "--settings", (dir_ / "settings.txt").string(), "--news", (dir_ / "news.json").string()});
  address_ = server->FirstLine();
  // Set before the hub opens, since the news is wanted at the start.
  Settings::SetBool("use-init-msg", false);
  OpenOnHub();
  // One entry in the news line's usual spacing: three spaces, title, three spaces, body, eight
  // spaces. Comparing the whole line also shows that a text of this length is not cut.
  const std::string line = "   Long read   " + body + "        ";
  ASSERT_TRUE(StepUntil([&] { return ui_->Text("idol_menu/news/news_label") == line; }));

  const engine::ui::Widget* box = window_->Ui().Top().Find("idol_menu/news");
  const engine::ui::Widget* label = window_->Ui().Top().Find("idol_menu/news/news_label");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(label, nullptr);
  const HorizontalScrollingLabel& scroller = window_->Screens().idolMenuVC->NewsScroller();
  // The way from the right edge until the last letter has left on the left: one box width plus the
  // width of the text at size 24.
  const float travel = box->LocalRect().Size().x + HorizontalScrollingLabel::TextWidth(line, 24);
  ASSERT_GT(travel, 2.0f * box->LocalRect().Size().x) << "a line much wider than its box";
  // The line starts at the right edge, moves left, and comes in at the right again once its end
  // has gone past the left edge; at every step it is drawn only inside its box.
  float last = -1.0f;
  bool cameRound = false;
  // Travel divided by speed gives the seconds for one full pass, and 60 frames make a second. The
  // extra 120 frames, two seconds, carry the line past its wrap.
  const int frames = static_cast<int>(travel / HorizontalScrollingLabel::kSpeed * 60.0f) + 120;
  // Steps in blocks of 30 frames, so the offset and the clipping are looked at every half second
  // of game time.
  for (int i = 0; i < frames; i += 30) {
    for (int f = 0; f < 30; ++f) window_->StepFrame(1.0f / 60.0f);
    ASSERT_TRUE(scroller.IsScrolling());
    // The offset grows as the line moves left, so a smaller value than last time means it has
    // started again.
    if (scroller.Offset() < last) cameRound = true;
    last = scroller.Offset();
    EXPECT_LE(scroller.Offset(), travel);
    std::vector<engine::ui::DrawItem> items;
    window_->Ui().CollectDrawList(items);
    for (const engine::ui::DrawItem& item : items) {
      if (item.widget != label) continue;
      // Checked before the clip rectangle is compared, as that rectangle matters only on a clipped
      // item.
      ASSERT_TRUE(item.clipped);
      EXPECT_EQ(item.clip.min, box->WorldRect().min);
      EXPECT_EQ(item.clip.max, box->WorldRect().max);
    }
  }
  EXPECT_TRUE(cameRound);
  window_->Quit();
}

TEST_F(OnlineScreensTest, WithoutAServerTheBoardsAreEmptyAndSaySo) {
  // With an empty address the session makes no online services, so the screen has to manage
  // without a leaderboard manager.
  Settings::SetString("server-url", "");
  window_ = std::make_unique<game::WindowSession>(Options(4), false);
  window_->StartOnHub(720);
  ui_ = std::make_unique<engine::ui::UiTestDriver>(window_->Ui());
  window_->Screens().ShowMainMenu();
  ASSERT_TRUE(ui_->Click("main_menu/LeaderboardsButton"));
  EXPECT_FALSE(ui_->IsShown("leaderboards/rows/row_0"));
  // A different text from the one for a failed refresh: here there are no old rows to explain,
  // only an empty board.
  EXPECT_EQ(ui_->Text("leaderboards/status"), Words("Lbl_LeaderboardsEmpty"));
  // With no standings there is no rank to give, so the line is hidden.
  EXPECT_FALSE(ui_->IsShown("leaderboards/your_rank"));
  window_->Quit();
}

}  // namespace
