/*
 * Feeds run statistics into the static hub and checks what follows from them: run, environment and
 * lifetime totals, objective progress, completions and what is recorded when a run starts. The
 * hub's view of the player and the current environment comes from callbacks that the fixture
 * points at its own members, so a test steers a run by assigning those members and reads the
 * results back from them. Tests with legendary objectives fill the catalogue first and call
 * SetUpQuickAccess before the first addition. Clear marks the boundary between two runs.
 */
#include <gtest/gtest.h>

#include "objectives_fixture.h"
#include "support/log_capture.h"

namespace {

using Hub = ObjectivesDataUpdater;

class HubTest : public ObjectivesTest {};

TEST_F(HubTest, TutorialRunIgnoresAdditionsButNotSettings) {
  bool tutorial = true;
  // The flag is captured by reference, so clearing it further down ends the tutorial for the hub
  // without installing a new callback.
  ObjectivesContext::Shared().isTutorialRunWithRunnerAlive = [&] { return tutorial; };
  Hub::AddToGenericStat(ObjectiveType::CollectCoins, 5);
  Hub::SetGenericStat(ObjectiveType::DistanceWithoutCoins, 40);
  EXPECT_EQ(Hub::GetGenericStat(ObjectiveType::CollectCoins), 0);
  EXPECT_EQ(Hub::GetGenericStat(ObjectiveType::DistanceWithoutCoins), 40);
  tutorial = false;
  Hub::AddToGenericStat(ObjectiveType::CollectCoins, 5);
  EXPECT_EQ(Hub::GetGenericStat(ObjectiveType::CollectCoins), 5);
}

// One addition feeds three totals at once. Fractions do not show in them: 10.75 reads back as 10
// for environment 2, and with the later 5 the run total reads 15.
TEST_F(HubTest, KeepsRunEnvironmentAndLifetimeTotals) {
  environment = 2;
  Hub::AddToGenericStat(ObjectiveType::Distance, 10.75f);
  environment = 3;
  Hub::AddToGenericStat(ObjectiveType::Distance, 5);
  Hub::AddToGenericStat(ObjectiveType::UseAbility, 1);  // no lifetime total
  EXPECT_EQ(Hub::GetGenericStat(ObjectiveType::Distance), 15);
  EXPECT_EQ(Hub::GetEnvironmentStat(ObjectiveType::Distance, 2), 10);
  EXPECT_EQ(Hub::GetEnvironmentStat(ObjectiveType::Distance, 3), 5);
  // Environment -1 stands for all environments together, here 10 + 5.
  EXPECT_EQ(Hub::GetEnvironmentStat(ObjectiveType::Distance, -1), 15);
  EXPECT_EQ(Hub::GetStatForLifetimeObjectiveType(ObjectiveType::Distance, -1), 15);
  EXPECT_EQ(Hub::GetStatForLifetimeObjectiveType(ObjectiveType::Distance, 2), 10);
  // Two kinds of missing value differ: a type without a lifetime total answers -1, while a known
  // type in an unknown environment answers 0.
  EXPECT_EQ(Hub::GetStatForLifetimeObjectiveType(ObjectiveType::UseAbility, -1), -1);
  EXPECT_EQ(Hub::GetStatForLifetimeObjectiveType(ObjectiveType::Distance, 40), 0);
  // Every listed environment has a lifetime entry once the hub has been used.
  for (int env = -1; env <= 4; ++env) EXPECT_EQ(player.lifetimeStats.count(env), 1u) << env;

  // Clearing drops the run and environment totals but must leave the lifetime totals, which belong
  // to the player's record.
  Hub::Clear();
  EXPECT_EQ(Hub::GetGenericStat(ObjectiveType::Distance), 0);
  EXPECT_EQ(Hub::GetEnvironmentStat(ObjectiveType::Distance, 2), 0);
  EXPECT_EQ(Hub::GetStatForLifetimeObjectiveType(ObjectiveType::Distance, -1), 15);
}

// An environment or type without a table entry must not stop the rest of the addition. Both Score
// additions still reach the run total, 3 + 3 = 6, although neither 99 nor -7 has an environment
// total.
TEST_F(HubTest, StatisticsOutsideTheTablesAreHarmless) {
  LogCapture log;
  environment = 99;
  Hub::AddToGenericStat(ObjectiveType::Score, 3);
  environment = -7;
  Hub::AddToGenericStat(ObjectiveType::Score, 3);
  Hub::AddToGenericStat(ObjectiveType::TotalObjectivesCount, 1);
  Hub::AddToGenericStat(static_cast<ObjectiveType>(500), 1);
  EXPECT_EQ(Hub::GetGenericStat(ObjectiveType::Score), 6);
  EXPECT_EQ(Hub::GetEnvironmentStat(ObjectiveType::Score, 99), 0);
  EXPECT_EQ(Hub::GetGenericStat(ObjectiveType::TotalObjectivesCount), 0);
  EXPECT_TRUE(log.Contains("has no run total"));
  // From here the callback yields no player at all; the addition has to survive that, and a
  // statistic taken from the player reads as 0.
  ObjectivesContext::Shared().player = [] { return static_cast<PlayerStats*>(nullptr); };
  Hub::AddToGenericStat(ObjectiveType::Score, 1);
  EXPECT_EQ(Hub::GetStatForObjectiveType(ObjectiveType::UnlockPowerups, -1), 0);
}

// In single precision 16777216 + 1 rounds back to 16777216, so two additions of 1 made directly on
// the stored float would be lost. Reaching 16777218 needs the sum to be carried in a wider form
// between additions.
TEST_F(HubTest, LifetimeTotalsKeepCountingPastSinglePrecision) {
  Hub::AddToGenericStat(ObjectiveType::Distance, 0);
  player.LifetimeStatsFor(-1)[1] = 16777216.0f;  // 2^24: the next whole number a float cannot hold
  Hub::AddToGenericStat(ObjectiveType::Distance, 1);
  Hub::AddToGenericStat(ObjectiveType::Distance, 1);
  EXPECT_EQ(player.lifetimeStats[-1][1], 16777218.0f);
  // A reloaded record is taken as it stands.
  player.LifetimeStatsFor(-1)[1] = 5.0f;
  // A sum carried over from the additions above has to give way to the changed record: the result
  // is 5 + 1 = 6, not 16777219.
  Hub::AddToGenericStat(ObjectiveType::Distance, 1);
  EXPECT_EQ(player.lifetimeStats[-1][1], 6.0f);
}

// Each case sets an objective's stored progress and recorded start, evaluates it against the same
// run and compares the new progress. The run has 620 of distance, so a target of 500 caps it at
// 500, stored progress of 700 stays, and an over-time objective recorded at 300 reaches 300 + 620
// = 920.
TEST_F(HubTest, EvaluationFollowsTheTimeRule) {
  // Slot 0 holds the coin total that the lifetime cases read; 70 and 90 differ so that a mix-up of
  // environment 3 and all environments shows.
  player.LifetimeStatsFor(3)[0] = 70;
  player.LifetimeStatsFor(-1)[0] = 90;
  player.powersPurchased = {1, 2, 5};
  Hub::AddToGenericStat(ObjectiveType::Distance, 620);
  // Both values lie above the target of 5 used below, so a progress of 0 shows that the type
  // itself is held back, not that the run fell short.
  Hub::AddToGenericStat(ObjectiveType::PassTheCornfields, 9);
  Hub::SetGenericStat(ObjectiveType::DistanceWithoutTransition, 9);

  struct Case {
    const char* name;
    ObjectiveRef objective;
    int stored, recorded, expected;
  };
  // The target of 1000 is far above both lifetime totals, so the cap cannot hide a wrong reading.
  auto lifetimeIn = [](int env) {
    auto o = Make(5, ObjectiveType::CollectCoins, 1000, ObjectiveTimeType::LifeTime);
    o->_environmentID = env;
    return o;
  };
  Case cases[] = {
      {"per run capped at the target", Make(1, ObjectiveType::Distance, 500), 0, 0, 500},
      {"per run never falls", Make(2, ObjectiveType::Distance, 1000), 700, 0, 700},
      {"over time adds the recorded start", Make(3, ObjectiveType::Distance, 1000, ObjectiveTimeType::OverTime), 300,
       300, 920},
      {"over time capped", Make(4, ObjectiveType::Distance, 800, ObjectiveTimeType::OverTime), 300, 300, 800},
      {"lifetime of one environment", lifetimeIn(3), 0, 0, 70},
      {"lifetime of all environments", lifetimeIn(-1), 0, 0, 90},
      {"cornfields never progress", Make(6, ObjectiveType::PassTheCornfields, 5), 0, 0, 0},
      {"no transition never progresses", Make(7, ObjectiveType::DistanceWithoutTransition, 5), 0, 0, 0},
      {"powers bought", Make(8, ObjectiveType::UnlockPowerups, 10), 0, 0, 3},
      {"target below progress keeps progress", Make(9, ObjectiveType::Distance, 100), 400, 0, 400},
  };
  for (auto& c : cases) {
    // The recorded start is stored under the objective's id, which is why the cases use distinct
    // ids.
    c.objective->_conditionList.front()._earnedStatValue = c.stored;
    player.recordedOverTimeStats[c.objective->_id] = c.recorded;
    PlayerObjectives::UpdateObjectiveStat(c.objective.get());
    EXPECT_EQ(Progress(c.objective), c.expected) << c.name;
  }

  // An objective without conditions and a null pointer are both accepted and change nothing that
  // is checked here.
  ObjectiveProtoData empty(12);
  PlayerObjectives::UpdateObjectiveStat(&empty);
  PlayerObjectives::UpdateObjectiveStat(nullptr);
  EXPECT_EQ(PlayerObjectives::GetObjectiveProgressDuringRun(&empty), 0);
  // Asking for an id that was never recorded returns 0 and also creates its entry, so this read
  // changes the player's record.
  EXPECT_EQ(PlayerObjectives::GetRecordedOverTimeStat(4040), 0);
  EXPECT_EQ(player.recordedOverTimeStats.count(4040), 1u);
}

// The displayed progress is worked out on each call, 300 stored + 250 from this run = 550, and the
// condition keeps its 300. The per-run objective shows 200 because 250 is capped at its target.
TEST_F(HubTest, ProgressShownDuringRunIsNotStored) {
  auto overTime = Make(3, ObjectiveType::Distance, 1000, ObjectiveTimeType::OverTime);
  overTime->_conditionList.front()._earnedStatValue = 300;
  Hub::AddToGenericStat(ObjectiveType::Distance, 250);
  EXPECT_EQ(PlayerObjectives::GetObjectiveProgressDuringRun(overTime.get()), 550);
  EXPECT_EQ(Progress(overTime), 300);
  auto perRun = Make(1, ObjectiveType::Distance, 200);
  EXPECT_EQ(PlayerObjectives::GetObjectiveProgressDuringRun(perRun.get()), 200);
}

// Two objectives share a target of 100 and complete on the same addition, when the run goes from
// 60 to 120. Taking the first out of the list must not make the walk skip the second.
TEST_F(HubTest, LegendaryObjectiveCompletesMidRunOnce) {
  auto far = Make(501, ObjectiveType::Distance, 100);
  far->_pointValue = 50;
  auto farther = Make(502, ObjectiveType::Distance, 100);
  auto longest = Make(503, ObjectiveType::Distance, 1000);
  auto misfiled = Make(504, ObjectiveType::Score, 1);
  ObjectivesManager::LegendaryObjectives() = {far, farther, longest};
  ObjectivesManager::SetUpQuickAccess();
  // Slot 1 is the list for Distance. It is held by reference so that the removals made during the
  // additions can be seen below.
  auto& distanceList = ObjectivesManager::QuickAccessLegendaryObjectives()[1];
  distanceList.push_back(misfiled);
  ObjectivesContext::Shared().bundleIdentifier = "com.example.run";

  LogCapture log;
  Hub::AddToGenericStat(ObjectiveType::Distance, 60);
  EXPECT_TRUE(player.legendaryObjectivesEarned.empty());
  Hub::AddToGenericStat(ObjectiveType::Distance, 60);  // both 100 m objectives complete in one walk
  EXPECT_EQ(player.legendaryObjectivesEarned, (std::vector<int>{501, 502}));
  EXPECT_EQ(player.objectivesUnclaimed, (std::vector<int>{501, 502}));
  // Of the four entries the two completed ones are gone; the longest objective and the misfiled
  // one remain, since a wrong type is logged but not removed.
  ASSERT_EQ(distanceList.size(), 2u);
  EXPECT_EQ(distanceList[0], longest);
  EXPECT_EQ(Hub::objectivesQueue(), (std::vector<std::string>{"com.example.run.Obj_501"}));
  EXPECT_TRUE(log.Contains("complete objective com.example.run.Obj_501"));
  EXPECT_TRUE(log.Contains("Incorrect type! Objective 'Obj_504' somehow got put in the wrong slot"));
  EXPECT_EQ(popups, (std::vector<std::string>{"Msg_LegendaryCompleted", "Msg_LegendaryCompleted"}));

  // The run total is now 180, still above 100, yet nothing is earned or announced a second time.
  Hub::AddToGenericStat(ObjectiveType::Distance, 60);
  EXPECT_EQ(player.legendaryObjectivesEarned.size(), 2u);
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], std::make_pair(501, ObjectiveNotice::LegendaryChallengeCompleted));
}

// The activity counts environments in which 1500 is reached, not total distance. Environment 1
// receives 20 x 100 = 2000 but is held at 1500 and counts once; environment 2 supplies the second
// count and completes the target of 2.
TEST_F(HubTest, DailyActivityCountsEnvironmentsAndDoesNotBlockOthers) {
  auto activity = Make(1003, ObjectiveType::Activity1, 2, ObjectiveTimeType::OverTime);
  // Both lists share the same object, so progress made through one is visible in the other.
  ObjectivesManager::AllActivityObjectives() = {activity};
  ObjectivesManager::ActivityObjectives() = {activity};
  auto legendary = Make(501, ObjectiveType::Distance, 5000);
  ObjectivesManager::LegendaryObjectives() = {legendary};
  ObjectivesManager::SetUpQuickAccess();
  const auto file = ObjectivesManager::PersistentPath(ObjectivesManager::kActivityFileName);

  environment = 1;
  for (int i = 0; i < 20; ++i) Hub::AddToGenericStat(ObjectiveType::Distance, 100);
  EXPECT_EQ(activity->_conditionList[0]._actiEarnedStatForEnvs.at(1), 1500.0f);
  EXPECT_EQ(Progress(activity), 1);  // 2000 m in one environment counts once
  EXPECT_TRUE(std::filesystem::exists(file));
  environment = 2;
  Hub::AddToGenericStat(ObjectiveType::Distance, 1500);
  EXPECT_EQ(Progress(activity), 2);
  EXPECT_EQ(player.objectivesUnclaimed, (std::vector<int>{1003}));
  EXPECT_EQ(events.front(), std::make_pair(1003, ObjectiveNotice::ActivityChallengeCompleted));

  environment = 3;
  // The run total becomes 2000 + 1500 + 1500 = 5000, exactly the legendary target, so the finished
  // activity must not end the processing early.
  Hub::AddToGenericStat(ObjectiveType::Distance, 1500);  // activity already complete
  EXPECT_EQ(player.legendaryObjectivesEarned, (std::vector<int>{501}));
  EXPECT_EQ(player.objectivesUnclaimed, (std::vector<int>{1003, 501}));
}

// The stored amount loses its fraction, 10.9 becoming 10, and is then held at 15 although 10 + 30
// is 40. Progress rises only when that limit is reached.
TEST_F(HubTest, JumpActivityClampsEachEnvironment) {
  auto activity = Make(1004, ObjectiveType::Activity2, 1, ObjectiveTimeType::OverTime);
  ObjectivesManager::ActivityObjectives() = {activity};
  Hub::AddToGenericStat(ObjectiveType::JumpOverPassed, 10.9f);
  EXPECT_EQ(activity->_conditionList[0]._actiEarnedStatForEnvs.at(1), 10.0f);
  EXPECT_EQ(Progress(activity), 0);
  Hub::AddToGenericStat(ObjectiveType::JumpOverPassed, 30);
  EXPECT_EQ(activity->_conditionList[0]._actiEarnedStatForEnvs.at(1), 15.0f);
  EXPECT_EQ(Progress(activity), 1);
}

TEST_F(HubTest, WeeklyAndTeamChallengesCompleteThroughTheHub) {
  ObjectiveList weekly = {Make(70, ObjectiveType::CollectCoins, 10)};
  ObjectiveList team = {Make(80, ObjectiveType::CollectCoins, 30)};
  // Team progress includes the neighbours' share: 25 + 6 = 31 passes the target of 30 on the first
  // addition, while the weekly challenge stands at 6 of 10 and needs the second.
  team[0]->_conditionList[0]._earnedNeighborValue = 25;
  std::vector<int> weeklyEarned, teamEarned;
  // The context receives the addresses of these local lists, so they have to outlive the additions
  // that follow.
  ObjectivesContext::Shared().challenges = {&weekly, &weeklyEarned, &team, &teamEarned, {}};
  Hub::AddToGenericStat(ObjectiveType::CollectCoins, 6);
  EXPECT_TRUE(teamEarned == std::vector<int>{80});
  EXPECT_TRUE(weeklyEarned.empty());
  EXPECT_FALSE(Hub::AreAnyWeeklyChallengesCompleted());
  Hub::AddToGenericStat(ObjectiveType::CollectCoins, 6);
  EXPECT_EQ(weeklyEarned, std::vector<int>{70});
  EXPECT_EQ(player.objectivesUnclaimed, (std::vector<int>{80, 70}));
  EXPECT_TRUE(Hub::AreAnyWeeklyChallengesCompleted());
  EXPECT_EQ(popups, (std::vector<std::string>{"Msg_TeamComplete", "Msg_WeeklyChallCompleted"}));
}

// The two counters have different memories. Environment 1 is already in the player's list and
// counts for the run only; environment 2 counts for both, and its repeat for neither. After Clear
// the run count starts again, but the player's list gains no duplicate.
TEST_F(HubTest, EnvironmentsVisitedCountOncePerRunAndOnceEver) {
  player.environmentsVisited = {1};
  Hub::LogEnvironmentVisited(1);
  Hub::LogEnvironmentVisited(2);
  Hub::LogEnvironmentVisited(2);
  EXPECT_EQ(Hub::GetGenericStat(ObjectiveType::EnvironmentsVisitedAllTime), 1);
  EXPECT_EQ(Hub::GetGenericStat(ObjectiveType::EnvironmentsVisitedSingleRun), 2);
  Hub::Clear();
  Hub::LogEnvironmentVisited(2);
  EXPECT_EQ(Hub::GetGenericStat(ObjectiveType::EnvironmentsVisitedSingleRun), 1);
  EXPECT_EQ(player.environmentsVisited, (std::vector<int>{1, 2}));
}

TEST_F(HubTest, RunStartRecordsOverTimeProgressAndSavesChallenges) {
  auto slotObjective = Make(9, ObjectiveType::Distance, 1000, ObjectiveTimeType::OverTime);
  slotObjective->_conditionList[0]._earnedStatValue = 120;
  // The empty second slot must be passed over when the run start records progress.
  player.objectivesActive = {std::make_shared<SlotObjective>(slotObjective), nullptr};
  int challengeSaves = 0;
  ObjectivesContext::Shared().challenges.save = [&] { ++challengeSaves; };
  // Clearing copies the stored 120 to the recorded start under id 9, the base for over-time
  // progress in the new run, and saves the challenges once.
  Hub::Clear();
  EXPECT_EQ(player.recordedOverTimeStats.at(9), 120);
  EXPECT_EQ(challengeSaves, 1);
}

}  // namespace
