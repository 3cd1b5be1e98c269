/*
 * Plays whole runs against a save folder and compares what they report with what the player's
 * record, the objective slots and the statistics hub hold afterwards. The first three tests go
 * through PlayInvocation, which hands back a report, and then read the result from Player().
 * EndProcess separates one invocation from the next, so progress has to carry over through the
 * saved files. The last test wires session and driver by hand, because it must raise statistics
 * while the run is still open.
 */
#include <algorithm>

#include "binding_fixture.h"
#include "game/run_stats_adapter.h"
#include "objectives/objective_types.h"
#include "objectives/player_objectives.h"
#include "pickups/pickup_objectives_link.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_profile.h"

namespace {

// Builds one catalogue entry with a single condition. Objective(3, "Coin", 1,
// "DistanceWithoutCoins", 10) becomes title "Obj_3", difficulty "Difficulty1" and one condition on
// that statistic with SV 10.
engine::Json Objective(int id, const char* category, int difficulty, const char* stat, int target) {
  return {{"Title", "Obj_" + std::to_string(id)},
          {"PID", id},
          {"Category", category},
          {"Difficulty", "Difficulty" + std::to_string(difficulty)},
          {"conditions", engine::Json::array({{{"T", stat}, {"TT", "PerRun"}, {"SV", target}}})}};
}

// An empty slot gives -1, which no entry of the test catalogue uses as its PID, so a slot that was
// not refilled fails the comparison instead of dereferencing null.
int SlotId(int slot) {
  const ObjectiveRef record = PlayerObjectives::GetActiveObjectiveFromIndex(slot);
  return record ? record->_id : -1;
}

TEST_F(BindingTest, EachInvocationFoldsItsRunIntoTheSaveAndTheNextContinuesFromIt) {
  const auto first = PlayInvocation(Options(3));
  ASSERT_TRUE(first.ended);
  EXPECT_TRUE(first.recordsSaved);
  EXPECT_EQ(Player().lifetimePlays, 1);
  EXPECT_EQ(Player().lifetimeDistance, static_cast<int>(first.distance));
  EXPECT_EQ(Player().bestScore, first.score);
  EXPECT_EQ(Player().bestDistanceScore, static_cast<int>(first.distance));
  // The hub saw the metres and the starting environment, and keeps them for the lifetime.
  EXPECT_NEAR(Player().LifetimeStatsFor(-1)[static_cast<int>(ObjectiveType::Distance)], first.distance, 1.0f);
  EXPECT_EQ(Player().LifetimeStatsFor(-1)[static_cast<int>(ObjectiveType::EnvironmentsVisitedAllTime)], 1.0f);
  EXPECT_EQ(Player().environmentsVisited.size(), 1u);
  // Both saved files must hold the same bytes. The check for emptiness is needed as well, because
  // two empty texts would also compare equal.
  const std::string primary = ReadText(folder_ / "stats.sav");
  EXPECT_FALSE(primary.empty());
  EXPECT_EQ(primary, ReadText(folder_ / "android_settings.qix"));

  EndProcess();
  const auto second = PlayInvocation(Options(4));
  ASSERT_TRUE(second.ended);
  EXPECT_EQ(Player().lifetimePlays, 2);
  // Each run is cut to whole metres before it is added: runs of 100.6 and 200.7 give 300, while
  // cutting their sum would give 301.
  EXPECT_EQ(Player().lifetimeDistance, static_cast<int>(first.distance) + static_cast<int>(second.distance));
  EXPECT_EQ(Player().bestScore, std::max(first.score, second.score));
  EXPECT_EQ(Player().environmentsVisited.size(), 1u);  // the same set again is no new visit
  EXPECT_EQ(engine::PlayerPrefs::GetInt("countAppLaunch", 0), 2);
  // The invocation's "no tutorial" is its own choice, never written into the player's settings.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("ShowTutorial"));
}

TEST_F(BindingTest, SlotsMetInTheRunCompleteAfterItRaiseTheRankPayTheLevelAndRefill) {
  // Entries 1 to 3 have targets a short run can reach. Entries 4 to 6 are set beyond it, so they
  // can refill the slots without being completed themselves.
  WriteCatalogue("Objectives", engine::Json::array({
                                   Objective(1, "Distance", 1, "Distance", 10),
                                   Objective(2, "Score", 1, "Score", 10),
                                   // Set as the run ends: no coin was picked up.
                                   Objective(3, "Coin", 1, "DistanceWithoutCoins", 10),
                                   Objective(4, "Skill", 2, "UseAbility", 5),
                                   Objective(5, "Obstacles", 2, "PassGap", 500),
                                   Objective(6, "Discovery", 3, "EnvironmentsVisitedSingleRun", 3),
                               }));
  const auto report = PlayInvocation(Options(3));
  ASSERT_TRUE(report.ended);
  // Objectives 1 and 3 need 10 metres. Stopping here keeps a run that was too short from showing
  // up as a rank or slot failure further down.
  ASSERT_GE(report.distance, 10.0f);

  // The order of completion is not part of the check, so a sorted copy is compared and the
  // player's own list stays as it is.
  std::vector<int> earned = Player().objectivesEarned;
  std::sort(earned.begin(), earned.end());
  EXPECT_EQ(earned, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Player().objectivesEarnedDuringRun.size(), 3u);
  EXPECT_EQ(Player().GetCurrentRank(), 2);
  EXPECT_EQ(Player().coinCount, PlayerStats::defaultCoinCount + 250 + report.coins);  // level 1 pays 250 coins
  std::vector<int> slots{SlotId(0), SlotId(1), SlotId(2)};
  std::sort(slots.begin(), slots.end());
  EXPECT_EQ(slots, (std::vector<int>{4, 5, 6}));

  // What the post-run pages decided is in the save: a restart sees the same slots and rank.
  EndProcess();
  game::GameSession session;
  session.StartUp(game::GameSession::Mode::Inspect);
  std::vector<int> reloaded{SlotId(0), SlotId(1), SlotId(2)};
  std::sort(reloaded.begin(), reloaded.end());
  EXPECT_EQ(reloaded, (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(Player().GetCurrentRank(), 2);
  session.Quit();
}

TEST_F(BindingTest, BuyingTheSaveMePaysBankedGemsAndWithoutGemsTheRunEnds) {
  struct Case {
    int bankedGems;
    int expectedSaveMes;
    int expectedGemsAfter;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{3, 1, 2}}) {
    EndProcess();
    // Progress left from the previous case would make lifetimePlays 2 in the second one, so both
    // copies of the save go before the next invocation.
    std::filesystem::remove(folder_ / "stats.sav");
    std::filesystem::remove(folder_ / "android_settings.qix");
    auto options = Options(3, 4000);
    options.buySaveMes = 1;
    // The bank is filled on the profile of the session that plays the run, since the purchase is
    // paid from there.
    const auto report = PlayInvocation(options, [&](game::GameSession& session) {
      session.Profile().Player().specialCurrencyCount = c.bankedGems;
    });
    SCOPED_TRACE(c.bankedGems);
    ASSERT_TRUE(report.ended);
    EXPECT_EQ(report.saveMes, c.expectedSaveMes);
    // A save costs one gem, and gems picked up during the run come on top: 3 banked, 1 spent and 2
    // found leave 4.
    EXPECT_EQ(Player().specialCurrencyCount, c.expectedGemsAfter + report.gems);
    EXPECT_EQ(Player().lifetimePlays, 1);  // a continued run is still one game
  }
}

// Every statistic name the run raises is one the hub keeps, and the tutorial rule holds.
TEST_F(BindingTest, RunStatisticsReachTheHubByName) {
  game::GameSession session;
  session.StartUp();
  auto options = Options(3);
  options.tutorial = true;
  game::HeadlessDriver driver(options);
  // Attaching comes after StartUp and before Start, so the run is bound to a started session from
  // its beginning.
  driver.AttachSession(&session);
  driver.Start();
  RunStats* stats = driver.Controller()->Stats;
  ASSERT_NE(stats, nullptr);
  // Controller and player must share one statistics object, or the checks below would cover just
  // half of what a run raises.
  ASSERT_EQ(driver.Player()->Stats, stats);

  // Additions are dropped in tutorial mode, so the flag is off for the loop; otherwise the before
  // + 2 checks would fail.
  driver.Controller()->IsTutorialMode = false;
  for (const char* name : {"Distance", "Score", "Resurrects", "PassAnObstacle", "JumpOverPassed", "SlideUnderPassed",
                           "PassGap", "DistanceWithoutStumble", "DistanceWithoutCoins", "DistanceWithoutTransition",
                           "DistanceWithoutPowerups", "CollectCoins", "CollectSpecialCurrency", "CollectPowerups",
                           "CoinMeterFills", "FastTraveled"}) {
    SCOPED_TRACE(name);
    const auto type = game::RunStatsAdapter::StatFor(name);
    ASSERT_TRUE(type.has_value());
    // The starting value is read, not assumed to be 0, because the started run may already have
    // counted something.
    const float before = stats->GetGenericStat(name);
    stats->AddToGenericStat(name, 2.0f);
    EXPECT_EQ(stats->GetGenericStat(name), before + 2.0f);
    // The hub is compared in whole numbers: a statistic going from 1.5 to 3.5 must read 3 there.
    EXPECT_EQ(ObjectivesDataUpdater::GetGenericStat(*type), static_cast<int>(before + 2.0f));
  }
  EXPECT_TRUE(PickupObjectivesLink::EveryStatIsKnown());
  // A name without a statistic is ignored without failing, and reading it back gives 0, not the 1
  // just added.
  stats->AddToGenericStat("NoSuchStatistic", 1.0f);
  EXPECT_EQ(stats->GetGenericStat("NoSuchStatistic"), 0.0f);

  // A tutorial run with the runner alive counts no additions, but settings still land.
  driver.Controller()->IsTutorialMode = true;
  // The loop left PassGap at 2. The 5 must be dropped, as a counted addition would read 7.
  stats->AddToGenericStat("PassGap", 5.0f);
  EXPECT_EQ(stats->GetGenericStat("PassGap"), 2.0f);
  // Setting replaces the value the loop left, even in tutorial mode, so 7 is read back and not a
  // sum.
  stats->SetGenericStat("DistanceWithoutCoins", 7.0f);
  EXPECT_EQ(stats->GetGenericStat("DistanceWithoutCoins"), 7.0f);
  session.Quit();
}

}  // namespace
