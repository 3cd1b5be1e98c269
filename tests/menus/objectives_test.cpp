/*
 * Works the objectives screen and the pause menu's objective lines by widget path, and compares
 * what they show and pay with the profile, the runner's counters and the objective lists. A test
 * usually opens a game, changes the shared lists or the profile, and then shows a page that has to
 * reflect the change. Those lists and the language are shared state, so the test with several
 * games destroys each one and calls EndProcess before the next, and the test that replaces the
 * clock and the language puts both back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/text_format.h"
#include "localisation/localization.h"
#include "menus_fixture.h"
#include "objectives/calendar_time.h"
#include "objectives/objectives_manager.h"
#include "objectives/player_objectives.h"
#include "ui/pause_menu.h"
#include "ui/ui_reward_dialog_qix.h"

namespace {

// One id that both the daily objective and a legendary objective carry, waiting once to be
// claimed: the legendary one pays 7 gems (on the runner's counters during a run), the daily
// one 500 coins (into the bank).
class ObjectivesScreenTest : public MenusTest {
 protected:
  static constexpr int kLegendaryGems = 7;

  // Needs an open game, because it rewrites the live lists in place: the first daily objective
  // keeps its id and the last legendary one takes it over. The unclaimed list is replaced, not
  // extended, so afterwards exactly one claim is waiting. Returns the shared id.
  int ShareOneIdBetweenTwoLists() {
    ObjectiveList& daily = ObjectivesManager::ActivityObjectives();
    EXPECT_FALSE(daily.empty());
    const ObjectiveRef& activity = daily.front();
    activity->_rewardType = RankRewardType::Coins;
    activity->_rewardValue = 500;
    const ObjectiveRef& legendary = ObjectivesManager::LegendaryObjectives().back();
    legendary->_id = activity->_id;
    legendary->_rewardType = RankRewardType::Gems;
    legendary->_rewardValue = kLegendaryGems;
    Player().objectivesUnclaimed = {activity->_id};
    return activity->_id;
  }
  // Counts entries instead of testing for one, so an id left in the list twice would show as 2.
  static int Count(const std::vector<int>& ids, int id) { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
};

TEST_F(ObjectivesScreenTest, CollectPaysOnceFromTheCellsOwnList) {
  struct Case {
    int page;
    const char* collect;
    const char* otherCollect;  // the same id's cell in the other list
    int runnerGems;
    int bankCoins;
  };
  // Each row expects one purse to grow and the other to stay: +7 gems and +0 coins from the
  // legendary cell, +0 and +500 from the daily one. The altered legendary objective is the last of
  // its list, yet its cell is looked for at the top, as cell0.
  const Case cases[] = {
      {UIObjectivesViewControllerQix::kLegendaryPage, "objectives/legendary/scroll/list/cell0/collect",
       "objectives/current/daily/activity/collect", kLegendaryGems, 0},
      {UIObjectivesViewControllerQix::kCurrentPage, "objectives/current/daily/activity/collect",
       "objectives/legendary/scroll/list/cell0/collect", 0, 500},
  };
  for (const Case& c : cases) {
    auto g = Open();
    // Half a second of play (30 frames of 1/60 s), so the reward is collected while a run is under
    // way.
    g->Frames(30);
    const int id = ShareOneIdBetweenTwoLists();
    // Both purses are read after the last stepped frame of the case, so the differences below come
    // from the reward and not from pickups.
    const int gems = g->Runner().GemCountTotal;
    const int coins = Player().coinCount;
    g->objectives->ShowPage(c.page);
    ASSERT_TRUE(g->ui->IsShown(c.collect)) << "shown while the id waits";

    ASSERT_TRUE(g->ui->Click(c.collect));
    EXPECT_EQ(g->Runner().GemCountTotal - gems, c.runnerGems);
    EXPECT_EQ(Player().coinCount - coins, c.bankCoins);
    EXPECT_EQ(Count(Player().objectivesUnclaimed, id), 0);
    EXPECT_FALSE(g->ui->IsShown(c.collect));
    EXPECT_TRUE(g->manager->rewardDialog->IsOpen());
    // One of the two amounts is zero, so the sum is the reward itself: 7 + 0 or 0 + 500.
    EXPECT_EQ(g->ui->Text("reward_dialog/message"),
              engine::Format(Localization::SharedInstance().Get("Lbl_LevelReward"), c.runnerGems + c.bankCoins));
    EXPECT_EQ(g->ui->Text("paper/currency/coins_label"), engine::ToText(Player().coinCount));
    ASSERT_TRUE(g->ui->Click("reward_dialog/ok"));

    // The other list's cell has nothing left to collect.
    g->objectives->ShowPage(c.page == UIObjectivesViewControllerQix::kCurrentPage
                                ? UIObjectivesViewControllerQix::kLegendaryPage
                                : UIObjectivesViewControllerQix::kCurrentPage);
    // Claiming removed the id they share, so this cell loses its button although it was never
    // pressed. The purses are compared again to show that changing the page pays nothing more.
    EXPECT_FALSE(g->ui->IsShown(c.otherCollect));
    EXPECT_EQ(g->Runner().GemCountTotal - gems, c.runnerGems);
    EXPECT_EQ(Player().coinCount - coins, c.bankCoins);
    // The game has to be gone before EndProcess, and both before the next case opens its own.
    g.reset();
    EndProcess();
  }
}

TEST_F(ObjectivesScreenTest, ARewardCollectedAfterTheRunWasBankedReachesTheBank) {
  auto g = Open();
  FinishRun(*g);
  ShareOneIdBetweenTwoLists();
  // Read after the run was folded into the profile, so gems from the run are already in and the
  // difference is the reward alone.
  const int gems = Player().specialCurrencyCount;
  g->objectives->ShowPage(UIObjectivesViewControllerQix::kLegendaryPage);
  // Looks the cell up by its context and state, not by its place in the list, and calls its
  // handler directly instead of clicking a path.
  const auto& cells = g->objectives->Cells();
  const auto cell = std::find_if(cells.begin(), cells.end(), [](const auto& c) {
    return c->Context() == ObjectiveCellContext::Legendary && c->CanCollect();
  });
  ASSERT_NE(cell, cells.end());
  (*cell)->OnCollectButtonPressed();
  EXPECT_EQ(Player().specialCurrencyCount - gems, kLegendaryGems) << "not left on the finished run's counters";
  ASSERT_TRUE(g->ui->Click("reward_dialog/ok"));
  // Starting another run must neither lose the reward nor pay it again: the difference is still 7.
  RunAgain(*g);
  EXPECT_EQ(Player().specialCurrencyCount - gems, kLegendaryGems);
}

TEST_F(ObjectivesScreenTest, OpeningATabClearsItsBadge) {
  auto g = Open();
  ShareOneIdBetweenTwoLists();
  // A third page is opened first, so neither of the two tabs under test is the open one. The
  // single waiting id counts on both because both lists carry it.
  g->objectives->ShowPage(UIObjectivesViewControllerQix::kWeeklyPage);
  EXPECT_EQ(g->objectives->BadgeCount(UIObjectivesViewControllerQix::kLegendaryPage), 1);
  EXPECT_EQ(g->objectives->BadgeCount(UIObjectivesViewControllerQix::kCurrentPage), 1);
  EXPECT_EQ(g->ui->Text("objectives/tabs/legendary/badge"), "1");
  EXPECT_TRUE(g->ui->IsShown("objectives/tabs/legendary/badge"));

  ASSERT_TRUE(g->ui->Click("objectives/tabs/legendary"));
  EXPECT_EQ(g->objectives->BadgeCount(UIObjectivesViewControllerQix::kLegendaryPage), 0);
  EXPECT_FALSE(g->ui->IsShown("objectives/tabs/legendary/badge"));
  // Nothing was collected, so the id still waits; opening a tab clears the badge of that tab
  // alone.
  EXPECT_TRUE(g->ui->IsShown("objectives/tabs/current/badge")) << "another tab keeps its own";
}

TEST_F(ObjectivesScreenTest, WeeklyAndTeamPagesSayThereIsNothingYet) {
  auto g = Open();
  struct Case {
    const char* tab;
    const char* line;
    const char* key;
  };
  const Case cases[] = {{"objectives/tabs/weekly", "objectives/weekly/empty", "Lbl_NoWeeklyChallenges"},
                        {"objectives/tabs/team", "objectives/team/empty", "Lbl_NoTeamChallenges"}};
  g->objectives->appear();
  for (const Case& c : cases) {
    ASSERT_TRUE(g->ui->Click(c.tab));
    EXPECT_TRUE(g->ui->IsShown(c.line));
    EXPECT_FALSE(g->ui->IsShown("objectives/current"));
    EXPECT_EQ(g->ui->Text(c.line), Localization::SharedInstance().Get(c.key));
    // If an untranslated key came back as itself, the comparison above would pass on the bare key;
    // this one would not.
    EXPECT_NE(g->ui->Text(c.line), c.key);
  }
}

TEST_F(ObjectivesScreenTest, CurrentPageShowsTheSlotsAndCountsDownToTheNextDay) {
  CalendarTime now = *CalendarTime::FromCivil(2026, 12, 24, 20, 58, 59);
  // Both sources read the local variable by reference, so assigning to it later moves the game's
  // clock. They are set before the game opens, which therefore starts on this date.
  ObjectiveClock::SetSources([&] { return now; }, [&] { return now; });
  auto g = Open();
  const ObjectiveRef daily = ObjectivesManager::ActivityObjectives().front();
  // 3661 seconds are 1 h 1 min 1 s, so the countdown must read 01:01:01; from 20:58:59 the end
  // falls on 22:00:00.
  const CalendarTime end = now.AddSeconds(3661);
  daily->_endDate = end;
  // Some progress is put in so that the reset to 0 on the next day can be seen.
  daily->_conditionList[0]._earnedStatValue = 1;
  g->objectives->appear();
  for (int slot = 0; slot < 3; ++slot) {
    const ObjectiveRef objective = PlayerObjectives::GetActiveObjectiveFromIndex(slot);
    ASSERT_TRUE(objective);
    const std::string cell = "objectives/current/list/slot" + engine::ToText(slot);
    EXPECT_EQ(g->ui->Text(cell + "/title"), Localization::SharedInstance().Get(*objective->_title));
    EXPECT_EQ(g->ui->Text(cell + "/progress"),
              engine::Format("{0}/{1}", objective->_conditionList[0]._earnedStatValue, objective->_conditionList[0]._statValue));
    EXPECT_FALSE(g->ui->IsShown(cell + "/collect")) << "slots pay their rank rewards after a run";
  }
  const std::string pattern = Localization::SharedInstance().Get("Lbl_NextDayIn");
  EXPECT_EQ(g->ui->Text("objectives/current/countdown"), engine::Format(pattern, "01:01:01"));

  // One second past the end, and one frame for the game to notice. The new end is a day after the
  // old one, not a day after now, which leaves 86400 - 1 seconds: 23:59:59.
  now = end.AddSeconds(1);
  g->Frames(1);
  // The handle was taken before the change of day, so the objective is renewed in place and not
  // swapped for another object.
  EXPECT_EQ(daily->_endDate, end.AddDays(1)) << "the next day's objective";
  EXPECT_EQ(daily->_conditionList[0]._earnedStatValue, 0);
  EXPECT_EQ(g->ui->Text("objectives/current/daily/activity/progress"),
            engine::Format("0/{0}", daily->_conditionList[0]._statValue));
  EXPECT_EQ(g->ui->Text("objectives/current/countdown"), engine::Format(pattern, "23:59:59"));

  // No frame is stepped between the change of language and the reading: the line has to be
  // rewritten by the change itself.
  Localization::SharedInstance().SetLanguage("French");
  EXPECT_EQ(g->ui->Text("objectives/current/countdown"),
            engine::Format(Localization::SharedInstance().Get("Lbl_NextDayIn"), "23:59:59"));
  EXPECT_NE(Localization::SharedInstance().Get("Lbl_NextDayIn"), pattern) << "the line follows the language";
  Localization::SharedInstance().SetLanguage("English");
  // The sources refer to a local variable of this test, so they must be taken out before it ends.
  ObjectiveClock::SetSources({}, {});
}

TEST_F(ObjectivesScreenTest, ContextNamesReadBack) {
  for (const auto context : {ObjectiveCellContext::Current, ObjectiveCellContext::Weekly, ObjectiveCellContext::Team,
                             ObjectiveCellContext::Legendary, ObjectiveCellContext::Activity,
                             ObjectiveCellContext::WeeklyPostRun}) {
    EXPECT_EQ(ObjectiveCellData::ContextFromName(ObjectiveCellData::ContextName(context)), context);
  }
  EXPECT_EQ(ObjectiveCellData::ContextName(ObjectiveCellContext::WeeklyPostRun), "weeklyPostRun");
  // Reading is case-sensitive: the names start with a small letter, and a capital one gives no
  // context.
  EXPECT_FALSE(ObjectiveCellData::ContextFromName("Legendary"));
}

TEST_F(ObjectivesScreenTest, ThePauseMenuShowsTheSlotsTitlesWithTheirProgress) {
  auto g = Open();
  g->Frames(200);
  ASSERT_TRUE(g->ui->Click("hud/pause_button"));
  ASSERT_TRUE(g->session->Hud().IsPauseMenuShowing());
  EXPECT_TRUE(g->ui->IsShown("hud/pause_panel/objectives"));
  for (int slot = 0; slot < 3; ++slot) {
    const ObjectiveRef objective = PlayerObjectives::GetActiveObjectiveFromIndex(slot);
    ASSERT_TRUE(objective);
    const std::string line = *g->ui->Text("hud/pause_panel/objectives/objective_" + engine::ToText(slot));
    const std::string title = Localization::SharedInstance().Get(*objective->_title);
    // Searching backwards from position 0 can match only at the start, so this means "begins with
    // the title and a space".
    EXPECT_EQ(line.rfind(title + " ", 0), 0u) << line;
    // The progress in the middle depends on how the run went, so only the start and the end of the
    // line are fixed: with a target of 500 it must end in "/500".
    const std::string target = "/" + engine::ToText(objective->_conditionList[0]._statValue);
    EXPECT_EQ(line.substr(line.size() - target.size()), target) << line;
  }
  PauseMenu& menu = g->session->Hud().PauseObjectives();
  // The lines can be hidden and shown while the game stays paused; the menu itself is not closed
  // for it.
  menu.HideObjectives();
  EXPECT_FALSE(g->ui->IsShown("hud/pause_panel/objectives"));
  menu.ShowObjectives();
  EXPECT_TRUE(g->ui->IsShown("hud/pause_panel/objectives"));
  ASSERT_TRUE(g->ui->Click("hud/pause_panel/unpause"));

  // A dying runner gets no pause menu.
  g->Frames(200);
  g->Runner().Kill(DeathTypes::Fall, 0.0f);
  // One frame for the death to take hold; either flag will do, as the runner may still be dying or
  // already be dead.
  g->Frames(1);
  ASSERT_TRUE(g->Runner().dying || g->Runner().IsDead);
  // Hidden beforehand, so the last check shows that the refused call did not bring the lines up.
  menu.HideObjectives();
  EXPECT_FALSE(menu.ShowPauseMenu(g->Runner()));
  EXPECT_FALSE(g->ui->IsShown("hud/pause_panel/objectives"));
}

}  // namespace
