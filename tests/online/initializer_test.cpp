/*
 * Tests when the challenge query is sent, how the wait between queries grows and what a reply does
 * to the download flags and weekly lists. The schedule takes its time and menu state from hooks
 * that read the fixture's clock and inMenus, so a test moves hours forward by assignment. CheckAt
 * sets the clock, runs one check and drains the agent, so each step starts with no query in
 * flight. The download flags are static and outlive a schedule, so they are reset around every
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectives/objectives_fixture.h"
#include "objectives/weekly_objectives.h"
#include "online/initializer.h"
#include "online/net_agent.h"
#include "online/news_manager.h"
#include "online_fixture.h"
#include "profile/settings.h"

namespace {

using engine::Json;

// The schedule with a clock the test moves and a server that counts the queries it gets.
class InitializerTest : public ObjectivesTest {
 protected:
  void SetUp() override {
    ObjectivesTest::SetUp();
    Initializer::ResetFlagsForTests();
    WeeklyObjectives::Shared().BindToContext();
    Settings::SetString("hash-salt", "testsalt");
    options_.salt = "testsalt";
    // The server comes before the agent because the agent's address is only known once the server
    // has its Url.
    server_ = std::make_unique<InProcessGameServer>(options_);
    NetAgentConfig config;
    config.serverUrl = server_->Url();
    agent_ = std::make_unique<NetAgent>(config);
    Initializer::Hooks hooks;
    hooks.inMenus = [this] { return inMenus; };
    hooks.now = [this] { return clock; };
    hooks.appVersion = "1.3.0";
    hooks.languageCode = [] { return std::string("fr_FR"); };
    hooks.news = &news;
    schedule_ = std::make_unique<Initializer>(hooks);
  }
  void TearDown() override {
    // The schedule goes first, as its hooks point into this fixture, then the agent, then the
    // server the agent talks to.
    schedule_.reset();
    agent_.reset();
    server_.reset();
    Settings::ResetForTests();
    Initializer::ResetFlagsForTests();
    ObjectivesTest::TearDown();
  }
  // Asks the schedule at `minutes`, lets a sent query finish; true when one was sent.
  bool CheckAt(double minutes) {
    clock = minutes * 60.0;
    schedule_->CheckForChallenges();
    // Read before the drain, because handling the reply ends the download and clears the flag.
    const bool sent = Initializer::initIsDownloading;
    if (agent_) EXPECT_TRUE(DrainAgent(*agent_));
    // An empty reply list leaves the weekly list empty, so a query stays wanted.
    return sent;
  }

  GameServerOptions options_;
  std::unique_ptr<InProcessGameServer> server_;
  std::unique_ptr<NetAgent> agent_;
  std::unique_ptr<Initializer> schedule_;
  NewsManager news;
  double clock = 0.0;
  bool inMenus = true;
};

TEST_F(InitializerTest, QueriesAreSpacedFromFiveMinutesDoubling) {
  struct Step {
    double minutes;
    bool sent;
  };
  // The delay starts at 5 minutes and has already doubled when the first query is out, so the gaps
  // are 10, 20 and 40 minutes and the queries fall at 0, 10, 30 and 70. The steps at 9, 29 and 69
  // are one minute too early.
  for (const Step& step : {Step{0, true}, Step{9, false}, Step{10, true}, Step{29, false}, Step{30, true},
                           Step{69, false}, Step{70, true}}) {
    EXPECT_EQ(CheckAt(step.minutes), step.sent) << step.minutes;
  }
  EXPECT_TRUE(Initializer::initDownloadSuccess);
}

TEST_F(InitializerTest, ARunResetsASpacingUnderTwoHoursAndTheDoublingIsCapped) {
  CheckAt(0);
  CheckAt(10);
  EXPECT_EQ(schedule_->QueryDelaySeconds(), 20 * 60.0);
  inMenus = false;
  // Out of the menus the check puts the 20 minute delay back to 5.
  CheckAt(11);
  EXPECT_EQ(schedule_->QueryDelaySeconds(), 5 * 60.0);
  inMenus = true;
  double at = 20;
  // Each pass checks exactly when the next query is due, so the delay doubles every time.
  // Uncapped, twelve doublings from 5 minutes would reach 5 * 4096 = 20480 minutes.
  for (int i = 0; i < 12; ++i) {
    CheckAt(at);
    at += schedule_->QueryDelaySeconds() / 60.0;
  }
  EXPECT_EQ(schedule_->QueryDelaySeconds(), Initializer::kQueryDelayCapSeconds);
  // The cap is not under two hours, so this time a run leaves the delay alone.
  inMenus = false;
  CheckAt(at);
  EXPECT_EQ(schedule_->QueryDelaySeconds(), Initializer::kQueryDelayCapSeconds);
}

TEST_F(InitializerTest, ComingBackAfterThreeMinutesQueriesAtOnceAfterOneDoesNot) {
  CheckAt(0);
  struct Case {
    double awayMinutes;
    bool sent;
  };
  for (const Case& c : {Case{1, false}, Case{3, true}}) {
    schedule_->OnApplicationPause(true);
    // The clock reaches 1 minute and then 4, both inside the 10 minute gap that follows the first
    // query. The second case therefore shows that a long enough absence overrides the spacing.
    clock += c.awayMinutes * 60.0;
    schedule_->OnApplicationPause(false);
    EXPECT_EQ(Initializer::initIsDownloading, c.sent) << c.awayMinutes;
    // A query in flight is not doubled by a second return.
    if (c.sent) {
      // Waiting leaves out the running request, so 0 means that no second query was queued behind
      // it.
      schedule_->OnAppForegroundRefreshChallenges();
      EXPECT_EQ(agent_->Waiting(), 0u);
    }
    DrainAgent(*agent_);
  }
}

TEST_F(InitializerTest, WithoutASaltNothingIsSentButTheTimeStillMoves) {
  Settings::SetString("hash-salt", "");
  EXPECT_FALSE(CheckAt(0));
  EXPECT_FALSE(agent_->Busy());
  Settings::SetString("hash-salt", "testsalt");
  // The check at 0 sent nothing but still started the wait, so 4 minutes is too early and 10 is
  // due.
  EXPECT_FALSE(CheckAt(4));
  EXPECT_TRUE(CheckAt(10));
}

TEST_F(InitializerTest, WithoutAnAgentTheQueryIsNotLeftInFlight) {
  agent_.reset();
  CheckAt(0);
  // With no agent no reply will ever arrive to clear the flag, so the schedule has to clear it
  // itself or later queries would be held back.
  EXPECT_FALSE(Initializer::initIsDownloading);
}

TEST_F(InitializerTest, ChallengesArriveFromTheServer) {
  const auto file = std::filesystem::path(AMBERTRAIL_TEST_DIR) / ".." / "tools" / "game_server" / "data" / "challenges.json";
  options_.challengesFile = file;
  // The new server has its own address, so the agent made for the old one is dropped and another
  // is built from the new Url.
  agent_.reset();
  server_ = std::make_unique<InProcessGameServer>(options_);
  ASSERT_TRUE(server_->Loaded());
  NetAgentConfig config;
  config.serverUrl = server_->Url();
  agent_ = std::make_unique<NetAgent>(config);
  // The server fills the dates around its own now; the test's clock follows the machine's.
  ObjectiveClock::SetSources({}, {});
  CheckAt(0);
  EXPECT_EQ(WeeklyObjectives::Shared().ActiveWeekly().size(), 2u);
  EXPECT_EQ(WeeklyObjectives::Shared().TeamObjectiveList().size(), 1u);
  EXPECT_TRUE(Initializer::IsBuildVersionPassThreshold());
}

TEST_F(InitializerTest, RepliesThatAreNotObjectsTakeTheFailurePath) {
  struct Case {
    const char* name;
    const char* reply;
    bool success;
  };
  for (const Case& c : {Case{"object", R"({"responseCode":204})", true}, Case{"array", "[1]", false},
                        Case{"number", "200", false}, Case{"text", "\"200\"", false}}) {
    Initializer::ResetFlagsForTests();
    const auto parsed = engine::ParseJson(c.reply);
    ASSERT_TRUE(parsed) << c.name;
    const engine::HttpRequest request(engine::HttpRequestSettings{});
    // The handler is called directly with noErrors true, so only the shape of the reply decides.
    // The object row succeeds even with code 204 and no challenges.
    EXPECT_EQ(schedule_->_gotTheChallenges(request, true, &*parsed), c.success) << c.name;
    EXPECT_EQ(Initializer::initDownloadSuccess, c.success) << c.name;
    EXPECT_EQ(Initializer::initDownloadFailure, !c.success) << c.name;
  }
}

TEST_F(InitializerTest, AResponseCodeOutside32BitsIsABadRequest) {
  WeeklyObjectives::Shared().ApplyChallengesFromInit(nullptr, 204);
  const engine::HttpRequest request(engine::HttpRequestSettings{});
  // 4294967496 has 200 in its low 32 bits.
  const auto reply = engine::ParseJson(R"({"responseCode":4294967496,"challenges":[)" +
                                       engine::WriteJson(Json{{"challengeIndex", 10001},
                                                              {"startDate", "01/01/2000 00:00:00"},
                                                              {"endDate", "01/01/2100 00:00:00"},
                                                              {"conditions", Json::array({Json{{"conditionIndex", 1}}})}}) +
                                       "]}");
  ASSERT_TRUE(reply);
  // The challenge's dates span a century, so it would count as current. The list stays empty
  // because the code is refused, not because the challenge has expired.
  schedule_->_gotTheChallenges(request, true, &*reply);
  EXPECT_TRUE(WeeklyObjectives::Shared().ActiveWeekly().empty());
}

TEST(BuildVersionTest, VersionsCompareNumericallyPartByPart) {
  struct Case {
    const char* app;
    const char* minimum;
    bool before;
    bool after;
  };
  // Parts compare as numbers, so 1.10 is after 1.9.9. A missing part ranks below a present one,
  // even a zero: 0.1.0 passes against 0.1, while 0.1 fails against 0.1.1. Equal versions pass.
  for (const Case& c : {Case{"2.0.0", "1.5.0", false, true}, Case{"1.3.0", "1.2.9", false, true},
                        Case{"1.2.9", "1.3.0", true, false}, Case{"1.10", "1.9.9", false, true},
                        Case{"0.1.0", "0.1", false, true}, Case{"0.1", "0.1.1", true, false},
                        Case{"1.3.0", "1.x", true, true}, Case{"1.3.0", "1.x", false, false},
                        Case{"1.3.0", "1.3.0", false, true}}) {
    // The third argument is the answer to fall back on. It comes back unchanged when a part is not
    // a number, as the two 1.x rows show, and is otherwise overruled.
    EXPECT_EQ(Initializer::CompareBuildVersion(c.app, c.minimum, c.before), c.after) << c.app << " vs " << c.minimum;
  }
}

TEST_F(InitializerTest, LeaderboardsAlwaysNotifyAndRefreshWhenStale) {
  int told = 0;
  const int token = schedule_->RegisterForLeaderBoardLoaded([&] { ++told; });
  clock = 60.0;
  // A refresh at 60 seconds is too early and one at 130 is due. The one at 140 comes only 10
  // seconds after that and is refused again, yet the listener is told all three times.
  EXPECT_FALSE(schedule_->RefreshLeaderboards());
  clock = 130.0;
  EXPECT_TRUE(schedule_->RefreshLeaderboards());
  clock = 140.0;
  EXPECT_FALSE(schedule_->RefreshLeaderboards());
  EXPECT_EQ(told, 3);
  schedule_->UnregisterForLeaderBoardLoaded(token);
  schedule_->RefreshLeaderboards();
  EXPECT_EQ(told, 3);
}

}  // namespace
