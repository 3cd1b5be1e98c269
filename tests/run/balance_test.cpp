/*
 * Checks how a run's tuning is chosen and applied. Tables come from JSON or are fetched by
 * environment code, a distance picks the state in force, and ApplyBalanceState carries that
 * state's keyed values over to a builder and a bonus block. Fetched tables are cached, so tests
 * that fetch them clear the cache first. Trouble shows up as log lines, which the tests capture
 * and count.
 */
#include <gtest/gtest.h>

#include "common/safe_math.h"
#include "run/balance_data.h"
#include "run/balance_keys.h"
#include "support/log_capture.h"

namespace {

// Takes the builder's place in ApplyBalanceState, so its field names must match those written
// there. The switches start off and the difficulty at 0, which makes an applied state visible.
struct FakeBuilder {
  bool AllowTurns = false;
  bool AllowObstacles = false;
  float MinDistanceBetweenTurns = 30;
  float MaxDistanceBetweenTurns = 60;
  int MaxTrackPieceDifficulty = 0;
  float MinDistanceBetweenObstacles = 20;
  float MaxDistanceBetweenObstacles = 40;
  bool AllowTurnAfterObstacle = false;
  float MinDistanceAfterTurnForObstacle = 5;
  float DistanceToTurnSection = 1000;
  float DoubleObstaclePercent = 0;
};

BalanceData ThreeStates() {
  BalanceData data;
  for (float d : {0.0f, 500.0f, 1500.0f}) {
    BalanceState s;
    s.Distance = d;
    data.BalanceInfo.push_back(s);
  }
  return data;
}

TEST(BalanceDataTest, StateInForceFollowsDifficultyDistance) {
  const BalanceData data = ThreeStates();
  // A start distance belongs to its own state: 499.9 still gives 0 and 500 gives 1. Below zero the
  // first state holds, and past 1500 the last.
  const struct {
    float distance;
    int state;
  } cases[] = {{-5.0f, 0}, {0.0f, 0}, {499.9f, 0}, {500.0f, 1}, {1499.0f, 1}, {1500.0f, 2}, {10000.0f, 2}};
  for (const auto& c : cases) EXPECT_EQ(data.StateIndexFor(c.distance), c.state) << c.distance;
}

TEST(BalanceDataTest, FirstStateAppliesBelowTheSecondWhateverItsOwnDistance) {
  BalanceData data = ThreeStates();
  // 10 lies below even the first state's own 300, yet the answer is 0 and not -1: what counts is
  // that 10 is below the second state's 500.
  data.BalanceInfo[0].Distance = 300.0f;
  EXPECT_EQ(data.StateIndexFor(10.0f), 0);
}

// -1 means that no state is in force, and a single state is not enough to change that.
TEST(BalanceDataTest, FewerThanTwoStatesLeaveTheTuningAlone) {
  BalanceData data;
  EXPECT_EQ(data.StateIndexFor(100.0f), -1);
  data.BalanceInfo.emplace_back();
  EXPECT_EQ(data.StateIndexFor(100.0f), -1);
}

TEST(BalanceDataTest, AuthoredTablesLoadWithEveryKeyAndTurnsAndObstaclesOn) {
  BalanceData::ClearCache();
  for (const char* code : {"", "fh", "df", "amb", "cv"}) {
    const BalanceData& table = BalanceData::GetDataForEnvSet(code);
    ASSERT_GE(table.BalanceInfo.size(), 2u) << code;
    for (const auto& state : table.BalanceInfo) {
      // Builder, bonus block and log are new for every state, so nothing set by one state can hide
      // a key missing from the next. A missing key logs a line, so an empty log means the keys
      // were found.
      FakeBuilder builder;
      BonusItemProtoData bonus;
      LogCapture log;
      ApplyBalanceState(state, &bonus, &builder);
      EXPECT_TRUE(log.lines.empty()) << code << " " << state.Distance;
      EXPECT_TRUE(builder.AllowTurns);
      EXPECT_TRUE(builder.AllowObstacles);
      EXPECT_GE(builder.MaxTrackPieceDifficulty, 1);
      EXPECT_LT(bonus.MinCoinsPerRun, bonus.MaxCoinsPerRun);
    }
  }
}

TEST(BalanceDataTest, UnknownSetFallsBackToTheMainTableAndCurrentFollowsTheCode) {
  // Cleared before any reference is taken, so the addresses compared below come from the same
  // load. Equal addresses show that one table is shared and not copied.
  BalanceData::ClearCache();
  const BalanceData& main = BalanceData::Main();
  EXPECT_EQ(&BalanceData::Current("nosuchset"), &main);
  EXPECT_EQ(&BalanceData::Current(""), &main);
  EXPECT_NE(&BalanceData::Current("fh"), &main);
  EXPECT_EQ(&BalanceData::Current("fh"), &BalanceData::GetDataForEnvSet("fh"));
}

TEST(BalanceDataTest, MalformedTablesAreRefusedOrRepairedWithALogLine) {
  LogCapture log;
  EXPECT_FALSE(BalanceData::FromJson(engine::Json::parse(R"({"states":[]})"), "t"));
  // The 7 is not a state and is dropped. The other entry lists MaxDifficulty without a value for
  // it, so one pair of its two keys remains.
  const auto data = BalanceData::FromJson(
      engine::Json::parse(R"({"BalanceInfo":[7,{"Distance":50,"StateParamKeys":["AllowCoins","MaxDifficulty"],
         "StateParamValues":[{"Identifier":"AllowCoins","Value":0,"BoolValue":false,"IsBool":true}]}]})"),
      "t");
  ASSERT_TRUE(data);
  ASSERT_EQ(data->BalanceInfo.size(), 1u);
  EXPECT_EQ(data->BalanceInfo[0].Count(), 1);
  EXPECT_FLOAT_EQ(data->BalanceInfo[0].Distance, 50.0f);
  EXPECT_GE(log.lines.size(), 2u);
}

TEST(BalanceStateTest, MissingKeyWarnsAndKeepsTheOldValue) {
  BalanceState state;
  state.Add("MaxDifficulty", BalanceParameter("MaxDifficulty", 3.9f, false));
  FakeBuilder builder;
  builder.MinDistanceBetweenTurns = 42.0f;
  LogCapture log;
  // A null bonus block is allowed. The difficulty 3.9 is cut to 3, not rounded, and the absent
  // keys give exactly 14 warnings, so a change to the set of keys read changes that count.
  ApplyBalanceState<FakeBuilder>(state, nullptr, &builder);
  EXPECT_EQ(builder.MaxTrackPieceDifficulty, 3);
  EXPECT_FLOAT_EQ(builder.MinDistanceBetweenTurns, 42.0f);
  EXPECT_TRUE(log.Contains("MinDistBetweenTurns not found!!"));
  EXPECT_EQ(log.lines.size(), 14u);
}

// The keys go from a, c to a, b, c and end as b, c, while Set replaces the value of c in place.
// Keys and values are separate lists, so an edit to one must be matched in the other.
TEST(BalanceStateTest, EditingKeepsKeysAndValuesParallel) {
  BalanceState s;
  s.Add("a", BalanceParameter("a", 1, false));
  s.Add("c", BalanceParameter("c", 3, false));
  s.Insert("b", BalanceParameter("b", 2, false), 1);
  s.Set("c", BalanceParameter("c", 30, false));
  s.Remove("a");
  ASSERT_EQ(s.Count(), 2);
  EXPECT_EQ(s.StateParamKeys[0], "b");
  EXPECT_FLOAT_EQ(s.Get("c")->Value, 30.0f);
  EXPECT_FALSE(s.ContainsKey("a"));
}

// Converting a NaN or an out-of-range float to int is undefined in C++, so such input needs its
// own result. Within range the fraction is dropped toward zero: -1.5 gives -1.
TEST(BalanceKeysTest, CountsClampBeforeTruncating) {
  EXPECT_EQ(SafeMath::TruncateToInt(24.9f), 24);
  EXPECT_EQ(SafeMath::TruncateToInt(-1.5f), -1);
  EXPECT_EQ(SafeMath::TruncateToInt(1e20f), std::numeric_limits<int>::max());
  EXPECT_EQ(SafeMath::TruncateToInt(-1e20f), std::numeric_limits<int>::min());
  EXPECT_EQ(SafeMath::TruncateToInt(std::nanf("")), 0);
}

}  // namespace
