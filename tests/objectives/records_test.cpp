/*
 * Checks how objective records are read, written and compared: enum names, calendar texts,
 * conditions, whole objectives and the level table. Most tests parse a small JSON map and compare
 * the resulting fields, or write a record and read it back. Maps come in a local form with names
 * and a server form with numbers and other keys, and both end up in the same types. The level
 * manager keeps its table in shared state, so its test loads the table before asking for
 * difficulties.
 */
#include <gtest/gtest.h>

#include "engine/json.h"
#include "objectives/calendar_time.h"
#include "objectives/condition_proto_data.h"
#include "objectives/objective_level.h"
#include "objectives/objective_level_manager.h"
#include "objectives/objective_proto_data.h"
#include "objectives/objective_types.h"

namespace {

using engine::Json;

Json Parse(const char* text) { return Json::parse(text); }

TEST(ObjectiveNames, EveryMemberRoundTripsAndNumbersMatchTheStoredForms) {
  // The loop casts every number from 0 up to and including TotalObjectivesCount, so the members
  // must be numbered without gaps and each needs its own name.
  for (int i = 0; i <= static_cast<int>(ObjectiveType::TotalObjectivesCount); ++i) {
    const auto type = static_cast<ObjectiveType>(i);
    EXPECT_EQ(ParseEnumName<ObjectiveType>(EnumName(type)), type) << i;
  }
  // Spot checks of the numbering the stored files rely on.
  EXPECT_EQ(static_cast<int>(ObjectiveType::EnvironmentsVisitedSingleRun), 24);
  EXPECT_EQ(static_cast<int>(ObjectiveType::UseAbility), 30);
  EXPECT_EQ(static_cast<int>(ObjectiveType::ExitLocation), 40);
  EXPECT_EQ(static_cast<int>(ObjectiveType::PickupCollectedScoreMultiplier), 50);
  EXPECT_EQ(static_cast<int>(ObjectiveType::PowerupUsedApprentice), 60);
  EXPECT_EQ(static_cast<int>(ObjectiveType::Activity1), 70);
  EXPECT_EQ(EnumName(ObjectiveType::TotalObjectivesCount), "TotalObjectivesCount");
  EXPECT_EQ(EnumName(ObjectiveFilterType::BalloonMode), "BalloonMode");
  EXPECT_EQ(EnumName(ObjectiveDifficulty::Difficulty1), "Difficulty1");
  EXPECT_EQ(EnumName(ObjectiveDifficulty::Difficulty7), "Difficulty7");
  EXPECT_EQ(ParseEnumName<ObjectiveDifficulty>("Difficulty7"), ObjectiveDifficulty::Difficulty7);
  EXPECT_EQ(EnumName(ObjectiveCategory::Skill), "Skill");
  EXPECT_EQ(EnumName(ConditionRegionType::DarkForest), "DarkForest");
  EXPECT_EQ(EnumName(ObjectiveTimeType::LifeTime), "LifeTime");
  // A number without a member gives an empty name rather than an error. In the other direction
  // parsing is case-sensitive and returns no value for an unknown name.
  EXPECT_EQ(EnumName(static_cast<ObjectiveCategory>(42)), "");
  EXPECT_FALSE(ParseEnumName<ObjectiveType>("distance").has_value());
  EXPECT_FALSE(ParseEnumName<ObjectiveDifficulty>("Difficulty0").has_value());
}

TEST(CalendarTime, TextIsFixedAndRoundTrips) {
  // A default time is the first day of year 1. The same text appears in a written objective whose
  // dates were never set.
  EXPECT_EQ(CalendarTime{}.ToText(), "01/01/0001 00:00:00");
  const auto t = CalendarTime::FromCivil(2024, 2, 29, 23, 5, 9).value();
  EXPECT_EQ(t.ToText(), "02/29/2024 23:05:09");
  EXPECT_EQ(CalendarTime::Parse(t.ToText()), t);
  // Date() drops the time of day before the day is added, and 2024 is a leap year, so 29 February
  // is followed by 1 March.
  EXPECT_EQ(t.Date().AddDays(1).ToText(), "03/01/2024 00:00:00");
  // Parsing accepts just the exact text form: a one-digit month, 30 February, hour 24, a trailing
  // space and letters in place of digits are all refused.
  for (const char* bad : {"", "2/29/2024 23:05:09", "02/30/2024 00:00:00", "02/29/2024 24:00:00",
                          "02/29/2024 23:05:09 ", "ab/cd/efgh ij:kl:mn"}) {
    EXPECT_FALSE(CalendarTime::Parse(bad).has_value()) << bad;
  }
}

// A table of conditions: what a stored or server map reads as.
TEST(ConditionProtoData, ReadsLocalAndServerForms) {
  // Each case pairs a map with the fields it must produce. A type and a filter can merge: Distance
  // with WithoutCoins becomes DistanceWithoutCoins, while Score with the same filter stays Score.
  // A missing target reads as -1, and oneRun set to false means OverTime. When both forms give a
  // target, the local one wins, so SV 7 beats conditionValue 9.
  const struct {
    const char* map;
    ObjectiveType type;
    ObjectiveTimeType time;
    ObjectiveFilterType filter;
    int target;
  } cases[] = {
      {R"({})", ObjectiveType::Distance, ObjectiveTimeType::PerRun, ObjectiveFilterType::None, -1},
      {R"({"T":"Distance","FT":"WithoutCoins","SV":5})", ObjectiveType::DistanceWithoutCoins,
       ObjectiveTimeType::PerRun, ObjectiveFilterType::WithoutCoins, 5},
      {R"({"T":"Score","FT":"WithoutCoins","TT":"LifeTime"})", ObjectiveType::Score, ObjectiveTimeType::LifeTime,
       ObjectiveFilterType::WithoutCoins, -1},
      {R"({"conditionType":3,"conditionValue":40,"oneRun":false})", ObjectiveType::CollectSpecialCurrency,
       ObjectiveTimeType::OverTime, ObjectiveFilterType::None, 40},
      {R"({"conditionType":1,"filterIndex":14})", ObjectiveType::DistanceWithoutStumble, ObjectiveTimeType::PerRun,
       ObjectiveFilterType::WithoutStumble, -1},
      {R"({"conditionType":9,"filterIndex":4})", ObjectiveType::DistanceWithoutArtifacts, ObjectiveTimeType::PerRun,
       ObjectiveFilterType::WithoutArtifacts, -1},
      {R"({"filterIndex":7,"conditionType":4})", ObjectiveType::Score, ObjectiveTimeType::PerRun,
       ObjectiveFilterType::MagicMagnetOnly, -1},
      // A name that is not a member is ignored, and the server alternative is not consulted.
      {R"({"T":"Nope","conditionType":2,"FT":"Nope","filterIndex":2,"TT":"x","oneRun":false})",
       ObjectiveType::Distance, ObjectiveTimeType::PerRun, ObjectiveFilterType::None, -1},
      {R"({"SV":7,"conditionValue":9})", ObjectiveType::Distance, ObjectiveTimeType::PerRun,
       ObjectiveFilterType::None, 7},
  };
  for (const auto& c : cases) {
    const ConditionProtoData condition(Parse(c.map));
    EXPECT_EQ(condition._type, c.type) << c.map;
    EXPECT_EQ(condition._timeType, c.time) << c.map;
    EXPECT_EQ(condition._filterType, c.filter) << c.map;
    EXPECT_EQ(condition._statValue, c.target) << c.map;
  }
  // These keys have no column in the table above: the region, the index and the neighbours' share.
  const ConditionProtoData server(Parse(R"({"region":4,"conditionIndex":2,"NeighborEarnedSV":11})"));
  EXPECT_EQ(server._regionType, ConditionRegionType::DarkForest);
  EXPECT_EQ(server._conditionIndex, 2);
  EXPECT_EQ(server._earnedNeighborValue, 11);
}

TEST(ConditionProtoData, WritesMembersInOrderAndReadsThemBack) {
  ConditionProtoData c;
  c._type = ObjectiveType::Activity1;
  c._timeType = ObjectiveTimeType::OverTime;
  c._statValue = 3;
  c._earnedStatValue = 1;
  c._actiRewardedCount = 2;
  // 12.3 has no exact float form. Written with double precision it becomes 12.300000190734863,
  // which reads back as the same float, so the round trip below is exact.
  c._actiEarnedStatForEnvs = {{1, 1500.0f}, {3, 12.3f}};
  c._conditionIndex = 4;
  c._earnedNeighborValue = 9;
  // The local form leaves out the condition index and the neighbours' share, although both are set
  // here.
  EXPECT_EQ(c.ToJson(),
            R"({"T":"Activity1","TT":"OverTime","FT":"None","SV":3,"EarnedSv":1,"ActiRewardedCount":2,)"
            R"("ActiEarnedStatForEnvs":{"1":1500.0,"3":12.300000190734863}})");
  // rfind with position 0 can match only at the start, so this checks that conditionIndex is the
  // first member. The closing brace in the next search likewise makes NeighborEarnedSV the last
  // one.
  EXPECT_EQ(engine::WriteJson(c.ToWebCondDict(true)).rfind(R"({"conditionIndex":4,"T":"Activity1")", 0), 0u);
  EXPECT_NE(engine::WriteJson(c.ToWebCondDict(true)).find(R"("NeighborEarnedSV":9})"), std::string::npos);
  EXPECT_EQ(c.ToWebCondJson().find("NeighborEarnedSV"), std::string::npos);

  // The local form has lost the index 4 and the share 9, so only the activity map and the
  // rewritten text are compared. The web form with the team share carries everything set here and
  // can be compared as a whole record.
  const ConditionProtoData local(Json::parse(c.ToJson()));
  EXPECT_EQ(local._actiEarnedStatForEnvs, c._actiEarnedStatForEnvs);
  EXPECT_EQ(local.ToJson(), c.ToJson());
  const ConditionProtoData web(c.ToWebCondDict(true));
  EXPECT_EQ(web, c);
}

// An entry is dropped when its key is not a number, like x, or its value is a boolean. A number
// given as text is accepted, so "4.5" is kept, and one unreadable entry does not affect the
// others.
TEST(ConditionProtoData, SkipsActivityEntriesItCannotRead) {
  const ConditionProtoData c(Parse(R"({"ActiEarnedStatForEnvs":{"x":3,"2":"4.5","5":true,"7":8}})"));
  EXPECT_EQ(c._actiEarnedStatForEnvs, (std::map<int, float>{{2, 4.5f}, {7, 8.0f}}));
}

// Fills many fields with values other than their defaults, so that a field lost in writing or
// reading shows up as a difference. The condition index and the neighbours' share stay unset
// because the local form could not return them.
ObjectiveProtoData SampleObjective() {
  ObjectiveProtoData o;
  o._title = "Obj_Run_500";
  o._internalTitle = "run 500";
  o._iconNameEarned = "icon_a";
  o._descriptionPreEarned = "Obj_Run_500_Desc";
  o._pointValue = 40;
  o._hidden = true;
  o._canEarnMoreThanOnce = true;
  o._id = 1203;
  o._category = ObjectiveCategory::Obstacles;
  o._difficulty = ObjectiveDifficulty::Difficulty5;
  o._rewardType = RankRewardType::Gems;
  o._rewardValue = 3;
  o._guildChallenge = true;
  o._environmentID = 2;
  o._endDate = CalendarTime::FromCivil(2025, 3, 4).value();
  o._startDate = CalendarTime::FromCivil(2025, 3, 1, 12).value();
  ConditionProtoData c;
  c._type = ObjectiveType::JumpOverPassed;
  c._statValue = 25;
  c._earnedStatValue = 7;
  // The second condition is left at its defaults to check that it survives as an entry of its own.
  o._conditionList = {c, ConditionProtoData{}};
  return o;
}

// The comparison is on the exact text, so adding, renaming or moving a member breaks it. Unset
// texts are written as null instead of being left out, and the id comes last.
TEST(ObjectiveProtoData, LocalFormHasFixedMemberOrder) {
  ObjectiveProtoData o(17);
  EXPECT_EQ(o.ToJson(),
            R"({"Title":"Empty","InternalTitle":"Empty","IconNamePre":null,"IconName":null,"DescriptionPre":null,)"
            R"("Description":null,"Points":0,"Hidden":false,"CanEarnMoreThanOnce":true,"EnvironmentID":-1,)"
            R"("conditions":[],"Category":"Coin","Difficulty":"Difficulty1","rewardType":"Coins","rewardValue":0,)"
            R"("guildChallenge":false,"endDate":"01/01/0001 00:00:00","startDate":"01/01/0001 00:00:00","PID":17})");
}

// Each stored form gives back the record it was written from.
TEST(ObjectiveProtoData, RoundTripsThroughEachForm) {
  ObjectiveProtoData withTeam = SampleObjective();
  // These two fields travel only in the web form that includes the team share, so they are set for
  // that case alone.
  withTeam._conditionList[0]._earnedNeighborValue = 6;
  withTeam._conditionList[0]._conditionIndex = 1;
  const struct {
    const char* form;
    ObjectiveProtoData record;
    std::function<Json(const ObjectiveProtoData&)> write;
  } forms[] = {
      {"local", SampleObjective(), [](const ObjectiveProtoData& o) { return o.ToDict(); }},
      {"local text", SampleObjective(),
       [](const ObjectiveProtoData& o) { return Json::parse(o.ToJson()); }},
      {"web with team", withTeam, [](const ObjectiveProtoData& o) { return o.ToWebObjectiveDict(true); }},
      {"empty", ObjectiveProtoData(Json::object()), [](const ObjectiveProtoData& o) { return o.ToDict(); }},
  };
  for (const auto& f : forms) {
    const ObjectiveProtoData back(f.write(f.record));
    EXPECT_EQ(back, f.record) << f.form;
    // Comparing the rewritten text as well catches a difference in the output that record equality
    // might not cover.
    EXPECT_EQ(engine::WriteJson(f.write(back)), engine::WriteJson(f.write(f.record))) << f.form;
  }
}

// A challenge uses its own keys for title, body and index, and its title fills both title fields.
// The numeric difficulty is spread over the scale, 2 giving Difficulty4 and 3 giving Difficulty7,
// and negative points lose their sign, so -40 reads as 40.
TEST(ObjectiveProtoData, ReadsServerChallengeKeys) {
  const ObjectiveProtoData o(Parse(R"({"challengeTitle":"Week run","challengeBody":"Run far","challengeIndex":88,
      "diff":2,"rewardType":1,"Points":-40,
      "conditions":[{"conditionType":3,"region":4,"conditionValue":10},{"conditionType":1,"region":2}]})"));
  EXPECT_EQ(o._title, "Week run");
  EXPECT_EQ(o._internalTitle, "Week run");
  EXPECT_EQ(o._descriptionPreEarned, "Run far");
  EXPECT_EQ(o._id, 88);
  EXPECT_EQ(o._difficulty, ObjectiveDifficulty::Difficulty4);
  EXPECT_EQ(o._rewardType, RankRewardType::Multipliers);
  EXPECT_EQ(o._pointValue, 40);
  EXPECT_EQ(o._category, ObjectiveCategory::Collection);  // from the first condition only
  EXPECT_EQ(o._environmentID, 2);
  ASSERT_EQ(o._conditionList.size(), 2u);
  EXPECT_EQ(o._conditionList[0]._type, ObjectiveType::CollectSpecialCurrency);

  // The cases cover how names, numbers and regions compete. An unknown difficulty name falls back
  // to Difficulty1 without looking at diff, and an unknown reward name or number gives Coins.
  // Region 1 leaves the environment at -1, region 3 gives 3 and region 9 gives 8, which also
  // overrides the EnvironmentID of 5 in the same map.
  const struct {
    const char* map;
    ObjectiveDifficulty difficulty;
    RankRewardType reward;
    int environment;
  } cases[] = {
      {R"({"diff":3,"rewardType":3})", ObjectiveDifficulty::Difficulty7, RankRewardType::Gems, -1},
      {R"({"Difficulty":"Hard","diff":3,"rewardType":"Nope"})", ObjectiveDifficulty::Difficulty1,
       RankRewardType::Coins, -1},
      {R"({"Difficulty":"Difficulty3","rewardType":"ThirdEyeConsumables","conditions":[{"region":1}]})",
       ObjectiveDifficulty::Difficulty3, RankRewardType::ThirdEyeConsumables, -1},
      {R"({"rewardType":7,"conditions":[{"region":3}]})", ObjectiveDifficulty::Difficulty1, RankRewardType::Coins, 3},
      {R"({"conditions":[{"region":9}],"EnvironmentID":5})", ObjectiveDifficulty::Difficulty1,
       RankRewardType::Coins, 8},
  };
  for (const auto& c : cases) {
    const ObjectiveProtoData read(Parse(c.map));
    EXPECT_EQ(read._difficulty, c.difficulty) << c.map;
    EXPECT_EQ(read._rewardType, c.reward) << c.map;
    EXPECT_EQ(read._environmentID, c.environment) << c.map;
  }
}

// A member of the wrong type does not stop the reading of the others. Titles end up without a
// value, and the number 1 is not taken as true for Hidden.
TEST(ObjectiveProtoData, WrongTypesKeepDefaults) {
  const ObjectiveProtoData o(Parse(R"({"Title":5,"InternalTitle":null,"Points":"40","EnvironmentID":1.5,
      "Hidden":1,"PID":"7","Category":"Nope","conditions":{},"endDate":"soon","Points":-2147483648})"));
  EXPECT_FALSE(o._title.has_value());
  EXPECT_FALSE(o._internalTitle.has_value());
  // The sign is removed from points, but 2147483648 does not fit an int, so the result is held at
  // the largest int, 2147483647.
  EXPECT_EQ(o._pointValue, 2147483647);
  EXPECT_EQ(o._environmentID, -1);
  EXPECT_FALSE(o._hidden);
  EXPECT_EQ(o._id, 0);
  EXPECT_EQ(o._category, ObjectiveCategory::Coin);
  EXPECT_TRUE(o._conditionList.empty());
  // An objective without conditions must not count as complete, otherwise a damaged record would
  // look finished.
  EXPECT_FALSE(o.IsComplete());
  EXPECT_EQ(o._endDate, CalendarTime{});
}

TEST(ObjectiveLevel, ReadsDecimalTextsAndWritesThemBack) {
  const ObjectiveLevel level(Parse(R"({"ObjectivesRequired":"3","Difficulty1":"2","Difficulty2":"1","ID":"4",
      "RewardType":"Multipliers","RewardValue":"1","Icon":"icon_mult"})"));
  // The array is indexed by the difficulty's own number, so slot 1 holds the count given as
  // Difficulty1.
  EXPECT_EQ(level.difficulties[1], 2);
  EXPECT_EQ(level.difficulties[2], 1);
  EXPECT_EQ(level.ID, 4);
  EXPECT_EQ(level.rewardType, RankRewardType::Multipliers);
  EXPECT_EQ(level.iconImage, "icon_mult");
  EXPECT_EQ(ObjectiveLevel(level.ToDict()), level);
  // A text that is not a number reads as 0, a plain number is accepted next to the text form, and
  // an unknown reward name gives Coins.
  const ObjectiveLevel bad(Parse(R"({"ID":"four","RewardValue":12,"RewardType":"Cake"})"));
  EXPECT_EQ(bad.ID, 0);
  EXPECT_EQ(bad.rewardValue, 12);
  EXPECT_EQ(bad.rewardType, RankRewardType::Coins);
}

// A position from 1 upwards picks from the next level's objectives, lined up by rising difficulty;
// position 0 gives the last one of the level itself. For level 2, position 2 looks at level 3 with
// one Difficulty3 and two Difficulty5, so the answer is 5. A position past the end gives 0, as
// with 4 there, and a level outside the table gives -999.
TEST(ObjectiveLevelManager, DifficultyComesFromTheLevelAndPosition) {
  // The table is asserted because every lookup below depends on it.
  ASSERT_TRUE(ObjectiveLevelManager::LoadFromText(R"({"data":[
      {"ID":"0"},
      {"ID":"1","Difficulty1":"3"},
      {"ID":"2","Difficulty1":"2","Difficulty2":"1"},
      {"ID":"3","Difficulty3":"1","Difficulty5":"2","RewardType":"Gems","RewardValue":"5"}]})"));
  const struct {
    int level, number, expected;
  } cases[] = {
      {1, 1, 1}, {1, 2, 1}, {1, 3, 2}, {1, 0, 1},  // level 2 gives 1, 1, 2; the last of level 1 is 1
      {2, 1, 3}, {2, 2, 5}, {2, 0, 2},   // rank 2: positions of level 3; the last of level 2
      {0, 1, 1}, {0, 0, 0},              // level 0 asks for nothing
      {3, 1, -999}, {2, 4, 0}, {-1, 0, -999}, {40, 1, -999},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ObjectiveLevelManager::GetDifficulty(c.level, c.number), c.expected) << c.level << "/" << c.number;
  }
  EXPECT_EQ(ObjectiveLevelManager::GetRankRewardTypeForLevel(3), RankRewardType::Gems);
  EXPECT_EQ(ObjectiveLevelManager::GetRankRewardQuanityOrItemForLevel(3), 5);
  // There is no level 4, and its reward quantity reads as 0.
  EXPECT_EQ(ObjectiveLevelManager::GetRankRewardQuanityOrItemForLevel(4), 0);
  // A failed load also discards the levels loaded earlier, so callers cannot count on the old
  // table remaining.
  EXPECT_FALSE(ObjectiveLevelManager::LoadFromText("{\"data\":5}"));
  EXPECT_TRUE(ObjectiveLevelManager::objectiveLevelsList().empty());
}

}  // namespace
