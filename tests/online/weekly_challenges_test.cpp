/*
 * Checks how the shared weekly objectives object takes in a server reply, tracks progress, pays
 * rewards and restores itself from disk. A test builds challenges with Challenge, feeds them
 * through Apply with a reply code, and edits the live challenges in place to stand in for play.
 * Results are read back from the object's lists, the fixture's player and the recorded events. The
 * object is a singleton, so SetUp binds it again before each test, and the fixture's clock decides
 * which challenges count as active.
 */
#include <gtest/gtest.h>

#include <string>

#include "objectives/objectives_fixture.h"
#include "objectives/weekly_objectives.h"
#include "profile/game_profile.h"
#include "support/log_capture.h"

namespace {

using engine::Json;

// A server challenge in the server's form, valid around the fixture's now (10 June 2025).
Json Challenge(int id, int target, bool team = false, int rewardType = 3, int rewardValue = 5) {
  // Dates are month first, so the window runs from 9 to 16 June. A team challenge carries 7 in
  // NeighborEarnedSV, which the restart test looks for after reloading. conditionIndex is 1
  // because a challenge whose condition has index 0 is skipped.
  return Json{{"challengeIndex", id},
              {"challengeTitle", "C" + std::to_string(id)},
              {"rewardType", rewardType},
              {"rewardValue", rewardValue},
              {"guildChallenge", team},
              {"startDate", "06/09/2025 00:00:00"},
              {"endDate", "06/16/2025 00:00:00"},
              {"conditions", Json::array({Json{{"conditionType", 1}, {"conditionValue", target}, {"oneRun", false},
                                               {"conditionIndex", 1}, {"NeighborEarnedSV", team ? 7 : 0}}})}};
}

class WeeklyChallengesTest : public ObjectivesTest {
 protected:
  // Binding follows the base set-up, so the shared object attaches to the context as that set-up
  // left it.
  void SetUp() override {
    ObjectivesTest::SetUp();
    weekly().BindToContext();
  }
  static WeeklyObjectives& weekly() { return WeeklyObjectives::Shared(); }
  // The list goes in by pointer, and callers may pass a temporary: it lives until the end of the
  // calling statement, which outlasts this call.
  static bool Apply(const Json& list, int code) { return weekly().ApplyChallengesFromInit(&list, code); }
  static std::vector<int> Ids(const ObjectiveList& list) {
    std::vector<int> ids;
    for (const auto& c : list) ids.push_back(c->_id);
    return ids;
  }
};

// Each row seeds one weekly challenge, one team challenge and one earned id, then sends different
// ids under the code being tested. With 204 and 400 the ids 10002 and 10003 turn up nowhere, so
// the body of such a reply is not taken over.
TEST_F(WeeklyChallengesTest, ReplyCodesDecideWhatHappensToTheLists) {
  struct Case {
    const char* name;
    int code;
    std::vector<int> weeklyAfter;
    std::vector<int> teamAfter;
    std::vector<int> earnedAfter;
  };
  const std::vector<Case> cases = {
      {"200 replaces with the server's", 200, {10002}, {10003}, {10001}},
      {"204 clears the weekly, keeps team", 204, {}, {10009}, {}},
      {"400 changes nothing but expiry", 400, {10001}, {10009}, {10001}},
  };
  for (const Case& c : cases) {
    // The lists sit in the shared object and would outlive a row, so each row begins with an
    // unload and a new binding.
    weekly().Unload();
    weekly().BindToContext();
    Apply(Json::array({Challenge(10001, 10), Challenge(10009, 10, true)}), 200);
    // The earned id is put in by hand, without a completed run. After 200 it stays, although
    // challenge 10001 itself has been replaced.
    weekly().GetEarnedWeeklyObjectiveList().push_back(10001);
    Apply(Json::array({Challenge(10002, 10), Challenge(10003, 10, true)}), c.code);
    EXPECT_EQ(Ids(weekly().ActiveWeekly()), c.weeklyAfter) << c.name;
    EXPECT_EQ(Ids(weekly().TeamObjectiveList()), c.teamAfter) << c.name;
    EXPECT_EQ(weekly().GetEarnedWeeklyObjectiveList(), c.earnedAfter) << c.name;
  }
}

TEST_F(WeeklyChallengesTest, ProgressSurvivesAMergeAndANewIdNotifiesOnce) {
  Apply(Json::array({Challenge(10001, 100)}), 200);
  weekly().ActiveWeekly().front()->_conditionList.front()._earnedStatValue = 40;
  // 10001 comes again and keeps its 40, while 10002 starts at 0. The expected events hold one
  // notice per id, so the repeat raised none.
  Apply(Json::array({Challenge(10001, 100), Challenge(10002, 100)}), 200);
  ASSERT_EQ(weekly().ActiveWeekly().size(), 2u);
  EXPECT_EQ(Progress(weekly().ActiveWeekly()[0]), 40);
  EXPECT_EQ(Progress(weekly().ActiveWeekly()[1]), 0);
  const std::vector<std::pair<int, ObjectiveNotice>> expected = {{10001, ObjectiveNotice::NewWeeklyChallenge},
                                                                 {10002, ObjectiveNotice::NewWeeklyChallenge}};
  EXPECT_EQ(events, expected);
}

TEST_F(WeeklyChallengesTest, ServerIdsBelowTheServerRangeOrRepeatedAreSkipped) {
  LogCapture log;
  Json noIndex = Challenge(10005, 10);
  noIndex["conditions"][0]["conditionIndex"] = 0;
  // Five entries go in and one stays: 42 is under 10000, the second 10001 is a repeat, noIndex has
  // condition index 0 and the last is text. The first 10001 wins, so the target is 10 and not 20.
  Apply(Json::array({Challenge(42, 10), Challenge(10001, 10), Challenge(10001, 20), noIndex, "not an object"}), 200);
  EXPECT_EQ(Ids(weekly().ActiveWeekly()), (std::vector<int>{10001}));
  EXPECT_EQ(weekly().ActiveWeekly().front()->_conditionList.front()._statValue, 10);
  EXPECT_TRUE(log.Contains("below 10000 or repeated"));
}

TEST_F(WeeklyChallengesTest, AChallengeNotStartedYetWaitsAndJoinsWhenItStarts) {
  Json later = Challenge(10007, 10);
  later["startDate"] = "06/12/2025 00:00:00";
  Apply(Json::array({later}), 200);
  EXPECT_TRUE(weekly().ActiveWeekly().empty());
  EXPECT_EQ(weekly().UpcomingObjectiveList().size(), 1u);
  Apply(Json::array({later}), 200);
  EXPECT_TRUE(events.empty());
  // One hour past the start. RemoveExpiredChallenges also moves a waiting challenge into the
  // active list, and that is when its single notice is raised.
  SetNow(CalendarTime::FromCivil(2025, 6, 12, 1, 0).value());
  weekly().RemoveExpiredChallenges();
  EXPECT_EQ(Ids(weekly().ActiveWeekly()), (std::vector<int>{10007}));
  EXPECT_EQ(events.size(), 1u);
  // The end is exclusive: at exactly 16 June 00:00 the challenge is already gone.
  SetNow(CalendarTime::FromCivil(2025, 6, 16, 0, 0).value());
  weekly().RemoveExpiredChallenges();
  EXPECT_TRUE(weekly().ActiveWeekly().empty());
}

TEST_F(WeeklyChallengesTest, CompletionAtRunEndSumsEveryConditionWithTeamProgressAndPaysOnce) {
  Json three = Challenge(10001, 10, false, 3, 5);
  three["conditions"] = Json::array();
  for (int i = 1; i <= 3; ++i) three["conditions"].push_back(Json{{"conditionType", 1}, {"conditionValue", 10}, {"conditionIndex", i}});
  Apply(Json::array({three}), 200);
  // This is a reference into the live challenge, so CompleteChallenges sees the values set here. 5
  // + 10 + 10 = 25 of 30 is not enough; the 5 of neighbour progress brings it to 30.
  auto& conditions = weekly().ActiveWeekly().front()->_conditionList;
  conditions[0]._earnedStatValue = 5;
  conditions[1]._earnedStatValue = 10;
  conditions[2]._earnedStatValue = 10;
  EXPECT_TRUE(weekly().CompleteChallenges().empty());
  conditions[0]._earnedNeighborValue = 5;
  const int gems = player.specialCurrencyCount;
  EXPECT_EQ(weekly().CompleteChallenges(), (std::vector<int>{10001}));
  EXPECT_EQ(player.specialCurrencyCount, gems + 5);
  EXPECT_TRUE(weekly().CompleteChallenges().empty());
  EXPECT_EQ(player.specialCurrencyCount, gems + 5);
}

TEST_F(WeeklyChallengesTest, ClaimingPaysByRewardTypeAndAnUnclaimedRewardIsPaidWhenItsChallengeGoes) {
  Apply(Json::array({Challenge(10001, 10, false, 2, 300), Challenge(10002, 10, false, 3, 4)}), 200);
  const int coins = player.coinCount;
  weekly().RewardObjective(10001);
  EXPECT_EQ(player.coinCount, coins + 300);
  player.objectivesUnclaimed.push_back(10002);
  const int gems = player.specialCurrencyCount;
  LogCapture log;
  // 204 clears the weekly list while 10002 still waits to be claimed, so its 4 gems are paid as it
  // goes and its id leaves objectivesUnclaimed.
  Apply(Json::array(), 204);
  EXPECT_EQ(player.specialCurrencyCount, gems + 4);
  EXPECT_TRUE(player.objectivesUnclaimed.empty());
  EXPECT_TRUE(log.Contains("paid now"));
}

TEST_F(WeeklyChallengesTest, TheFileCarriesTheListsAndTheMultiplierAcrossARestart) {
  GameProfile& profile = GameProfile::Create();
  auto& context = ObjectivesContext::Shared();
  // The lambda captures this test object, so it is valid only while the test lives.
  context.player = [this] { return &player; };
  Apply(Json::array({Challenge(10001, 10, false, 1, 2), Challenge(10003, 50, true)}), 200);
  weekly().ActiveWeekly().front()->_conditionList.front()._earnedStatValue = 10;
  // Reward type 1 goes into ChallengeScoreMultiplier. The test calls no save of its own: the file
  // loaded below is written along the way.
  weekly().CompleteChallenges();
  EXPECT_EQ(profile.ChallengeScoreMultiplier, 2);
  weekly().Unload();
  // Zeroed by hand, so the 2 found later has to come from LoadChallenges.
  profile.ChallengeScoreMultiplier = 0;
  ASSERT_TRUE(weekly().LoadChallenges());
  EXPECT_EQ(Ids(weekly().ActiveWeekly()), (std::vector<int>{10001}));
  EXPECT_EQ(Ids(weekly().TeamObjectiveList()), (std::vector<int>{10003}));
  EXPECT_EQ(weekly().TeamObjectiveList().front()->_conditionList.front()._earnedNeighborValue, 7);
  EXPECT_EQ(weekly().GetEarnedWeeklyObjectiveList(), (std::vector<int>{10001}));
  EXPECT_EQ(profile.ChallengeScoreMultiplier, 2);
  GameProfile::ResetForTests();
}

TEST_F(WeeklyChallengesTest, AnOversizedOrUnsignedFileIsIgnored) {
  const auto path = engine::DataFolder::Path() / "weeklyobject.txt";
  WriteText(path, std::string(3 * 1024 * 1024, ' '));
  EXPECT_FALSE(weekly().LoadChallenges());
  // This text is well-formed JSON with a hash and a data part, so the refusal comes from the hash
  // and not from parsing.
  WriteText(path, R"({"hash":"0","data":{"challengesActiveData":[]}})");
  EXPECT_FALSE(weekly().LoadChallenges());
  EXPECT_TRUE(weekly().ActiveWeekly().empty());
}

TEST_F(WeeklyChallengesTest, BackUpRemembersFirstConditionProgress) {
  Apply(Json::array({Challenge(10001, 100)}), 200);
  weekly().ActiveWeekly().front()->_conditionList.front()._earnedStatValue = 30;
  weekly().BackUpProgressForAnimations();
  EXPECT_EQ(weekly().PreviousWeeklyObjectiveStats(), (std::map<int, int>{{10001, 30}}));
}

}  // namespace
