/*
 * Plays headless runs against an in-process game server and checks that a challenge it serves is
 * earned, paid and reported. Each test writes a challenge file, starts a server on it and points
 * the client there through the server-url and hash-salt settings, which must be set before the
 * session starts. The first test drives the session step by step, and the second lets
 * HeadlessSession do the whole run and reads its output.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "engine/files.h"
#include "game/binding_fixture.h"
#include "game/headless_driver.h"
#include "game/headless_session.h"
#include "objectives/objective_reward_source.h"
#include "objectives/objectives_manager.h"
#include "objectives/player_objectives.h"
#include "online_fixture.h"
#include "profile/settings.h"

namespace {

using engine::Json;

class HeadlessChallengeTest : public BindingTest {};

// A headless run against the game server: the challenge arrives before the run, the run's
// distance completes it, and its reward is paid once however often it is claimed.
TEST_F(HeadlessChallengeTest, ARunCompletesAServerChallengeAndItsRewardIsPaidOnce) {
  const auto challenges = folder_ / "challenges.json";
  // The condition wants a value of 20, which the run's distance supplies. The reward of type 3 and
  // value 7 shows up below as 7 more in specialCurrencyCount.
  const Json list = {{"challenges", Json::array({Json{{"challengeIndex", 10001},
                                                      {"challengeTitle", "Short Road"},
                                                      {"rewardType", 3},
                                                      {"rewardValue", 7},
                                                      {"conditions", Json::array({Json{{"conditionType", 1},
                                                                                       {"conditionValue", 20},
                                                                                       {"oneRun", false},
                                                                                       {"conditionIndex", 1}}})}}})}};
  ASSERT_TRUE(engine::Files::WriteAtomic(challenges, engine::WriteJson(list)));
  GameServerOptions options;
  options.salt = "run-salt";
  options.challengesFile = challenges;
  InProcessGameServer server(options);
  ASSERT_TRUE(server.Loaded());
  Settings::SetString("server-url", server.Url());
  // This has to equal options.salt, as the server refuses a challenge call signed with another
  // salt.
  Settings::SetString("hash-salt", "run-salt");

  game::GameSession session;
  session.StartUp();
  ASSERT_NE(session.Online(), nullptr);
  // StartUp only hands the challenge query to the agent. The weekly list is filled when the reply
  // is handled, so the queue is drained before the list is read or a run begins.
  ASSERT_TRUE(DrainAgent(session.Online()->Agent()));
  WeeklyObjectives& weekly = ObjectivesManager::GetWeeklyObjectivesClass();
  ASSERT_EQ(weekly.ActiveWeekly().size(), 1u);

  PlayerStats& player = Player();
  // Taken after start-up and before the run, so the difference is what the run collected plus the
  // challenge's 7.
  const int gems = player.specialCurrencyCount;
  game::HeadlessDriver driver(Options(7, 1200));
  driver.AttachSession(&session);
  const game::HeadlessReport report = driver.Play();
  // A run shorter than 20 could not complete the challenge, and the checks after it would then say
  // nothing about the reward.
  ASSERT_GE(report.distance, 20.0f);
  EXPECT_EQ(weekly.GetEarnedWeeklyObjectiveList(), (std::vector<int>{10001}));

  // The run's end pays the challenge (the post-run weekly row); a claim finds nothing left.
  EXPECT_EQ(player.specialCurrencyCount, gems + report.gems + 7);
  EXPECT_FALSE(PlayerObjectives::ClaimReward(10001, ObjectiveRewardSource::Challenge));
  EXPECT_EQ(player.specialCurrencyCount, gems + report.gems + 7);
  session.Quit();
  EXPECT_TRUE(std::filesystem::exists(folder_ / "weeklyobject.txt"));
}

}  // namespace

namespace {

// The headless session's JSON lines carry the weekly challenges earned when a server is set.
TEST_F(HeadlessChallengeTest, TheJsonLineNamesTheWeeklyChallengesEarned) {
  const auto challenges = folder_ / "challenges.json";
  const Json list = {{"challenges", Json::array({Json{{"challengeIndex", 10004},
                                                      {"rewardType", 2},
                                                      {"rewardValue", 50},
                                                      {"conditions", Json::array({Json{{"conditionType", 1},
                                                                                       {"conditionValue", 20},
                                                                                       {"conditionIndex", 1}}})}}})}};
  ASSERT_TRUE(engine::Files::WriteAtomic(challenges, engine::WriteJson(list)));
  GameServerOptions options;
  options.salt = "run-salt";
  options.challengesFile = challenges;
  InProcessGameServer server(options);
  Settings::SetString("server-url", server.Url());
  Settings::SetString("hash-salt", "run-salt");
  game::GameOptions play = Options(7, 1200);
  play.json = true;
  play.runs = 1;
  play.keepProgress = true;
  std::ostringstream out;
  // Nothing here drains an agent, so the session itself must have the challenge in place before
  // its run and report it in the line it writes.
  game::HeadlessSession(play).Run(out);
  // The search is for exact text, so it also relies on the JSON being written without a space
  // after the colon.
  EXPECT_NE(out.str().find("\"weekly_earned\":[10004]"), std::string::npos) << out.str();
}

}  // namespace
