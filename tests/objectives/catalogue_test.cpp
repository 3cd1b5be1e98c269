/*
 * Follows objectives from signed catalogue files into the manager's lists, and from there to the
 * player's record and the profile hooks. One group of tests writes small catalogues of its own;
 * the other loads the shipped data. ObjectivesManager keeps its lists in static state, so a
 * restart is played by clearing that state while the files stay on disk. The clock and the files
 * have to be set up before a load, because the load reads both.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/files.h"
#include "objectives/objectives_profile_link.h"
#include "objectives_fixture.h"
#include "engine/player_prefs.h"
#include "support/log_capture.h"

namespace {

class CatalogueTest : public ObjectivesTest {
 protected:
  // Ids run from 1003 to 1006 in the order of the kinds, so an id minus 1003 is the index of its
  // definition. Each needs a progress of 2.
  ObjectiveList ActivityDefinitions() {
    ObjectiveList list;
    const ObjectiveType kinds[] = {ObjectiveType::Activity1, ObjectiveType::Activity2, ObjectiveType::Activity3,
                                   ObjectiveType::Activity4};
    for (int i = 0; i < 4; ++i) list.push_back(Make(1003 + i, kinds[i], 2, ObjectiveTimeType::OverTime));
    return list;
  }
  static CalendarTime At(int day, int hour) { return CalendarTime::FromCivil(2025, 6, day, hour, 0).value(); }
  std::filesystem::path ActivityFile() const {
    return ObjectivesManager::PersistentPath(ObjectivesManager::kActivityFileName);
  }
  // What a restart of the game leaves: nothing in memory, the files on disk.
  void Restart() { ObjectivesManager::ClearForTests(); }
};

TEST_F(CatalogueTest, LoadsSignedCataloguesAndRejectsTamperedOnes) {
  WriteResource("Objectives", {Make(1, ObjectiveType::Distance, 5), Make(2, ObjectiveType::Score, 9)});
  ASSERT_TRUE(ObjectivesManager::LoadFile(ObjectivesManager::Objectives(), "QIXGameData/Objectives"));
  ASSERT_EQ(ObjectivesManager::Objectives().size(), 2u);
  EXPECT_EQ(ObjectivesManager::FindObjectiveByID(2)->_conditionList[0]._type, ObjectiveType::Score);
  EXPECT_FALSE(ObjectivesManager::FindObjectiveByID(3));

  const auto path = folder_ / "res" / "QIXGameData" / "Objectives.json";
  std::string text = engine::Files::Read(path).value();
  // Lowers the first objective's target from 5 to 1. The replacement has the same six characters,
  // so the text is still valid JSON and it is the signature that fails. If the writer's key or
  // spacing changed, find would return npos and replace would throw.
  text.replace(text.find("\"SV\":5"), 6, "\"SV\":1");
  WriteText(path, text);
  LogCapture log;
  EXPECT_FALSE(ObjectivesManager::LoadFile(ObjectivesManager::Objectives(), "QIXGameData/Objectives"));
  // The list held two records from the load above, so a rejected file must empty it rather than
  // leave the old contents.
  EXPECT_TRUE(ObjectivesManager::Objectives().empty());
  EXPECT_TRUE(log.Contains("failed its signature check"));
  EXPECT_FALSE(ObjectivesManager::LoadFile(ObjectivesManager::Objectives(), "QIXGameData/Nothing"));
  EXPECT_TRUE(log.Contains("No objectives file exists at QIXGameData/Nothing"));
}

TEST_F(CatalogueTest, QuickAccessFilesUnearnedLegendaryObjectivesByStatistic) {
  auto coins = Make(501, ObjectiveType::CollectCoins, 5);
  auto earned = Make(502, ObjectiveType::CollectCoins, 5);
  // Made from an id alone and given no condition here: quick access must leave it out, yet
  // recording progress still has to write an entry for it.
  auto empty = std::make_shared<ObjectiveProtoData>(503);
  ObjectivesManager::LegendaryObjectives() = {coins, earned, empty};
  player.legendaryObjectivesEarned = {502};
  player.legendaryProgress = {{501, 4}};
  ObjectivesManager::SetUpQuickAccess();
  ObjectivesManager::InitializeLegendaryProgress();
  // List equality compares the shared pointers, so this asks for the very same record, not a copy.
  // The earned 502 must be missing.
  EXPECT_EQ(ObjectivesManager::QuickAccessLegendaryObjectives()[0], ObjectiveList{coins});
  EXPECT_EQ(Progress(coins), 4);
  PlayerObjectives::RecordLegendaryProgress();
  EXPECT_EQ(player.legendaryProgress.at(502), 0);
  EXPECT_EQ(player.legendaryProgress.at(503), 0);
}

TEST_F(CatalogueTest, DailyActivitySurvivesARestartWithinTheDayAndResetsAfterIt) {
  WriteResource("ObjectivesActivity", ActivityDefinitions());
  SetNow(At(10, 15));
  ObjectivesManager::loadActivityObjectives();
  ASSERT_EQ(ObjectivesManager::ActivityObjectives().size(), 1u);
  ObjectiveRef daily = ObjectivesManager::ActivityObjectives().front();
  EXPECT_EQ(daily->_id, 1003);
  EXPECT_EQ(daily->_endDate, At(11, 0));
  EXPECT_TRUE(std::filesystem::exists(ActivityFile()));

  // 1500 of distance moves the progress to 1, while the raw 1500 is kept under key 1 of
  // _actiEarnedStatForEnvs. Both have to come back after the restart.
  ObjectivesDataUpdater::AddToGenericStat(ObjectiveType::Distance, 1500);
  EXPECT_EQ(Progress(daily), 1);
  // Changed on the live record, so it reaches the file through the explicit save below. Finding
  // 750 after the restart shows the reward was read from there.
  daily->_rewardValue = 750;
  ObjectivesManager::SaveActivityObjectives();

  Restart();
  SetNow(At(10, 23));
  ObjectivesManager::loadActivityObjectives();
  // Fetched again because the old reference still holds the record from before the restart.
  daily = ObjectivesManager::ActivityObjectives().front();
  EXPECT_EQ(Progress(daily), 1);
  EXPECT_EQ(daily->_rewardValue, 750);
  EXPECT_EQ(daily->_conditionList[0]._actiEarnedStatForEnvs.at(1), 1500.0f);
  EXPECT_EQ(daily->_endDate, At(11, 0));

  // Two days later the day's progress is gone and the objective runs to the next midnight.
  Restart();
  // The saved end, midnight of the 11th, has passed. The new end is counted from the current day,
  // which gives midnight of the 13th.
  SetNow(At(12, 9));
  ObjectivesManager::loadActivityObjectives();
  daily = ObjectivesManager::ActivityObjectives().front();
  EXPECT_EQ(Progress(daily), 0);
  EXPECT_TRUE(daily->_conditionList[0]._actiEarnedStatForEnvs.empty());
  EXPECT_EQ(daily->_endDate, At(13, 0));

  // The countdown running out moves the day on.
  daily->_conditionList[0]._earnedStatValue = 2;
  // The step is taken from the objective's end date, not from the clock: the end moves from the
  // 13th to the 14th although the time is still 9:00 on the 12th. The finished progress of 2 is
  // dropped.
  EXPECT_EQ(ObjectivesManager::updateActiForNextDay(), At(14, 0));
  EXPECT_EQ(Progress(daily), 0);
  ObjectivesManager::ActivityObjectives().clear();
  // With no daily objective there is no end date to move, and the current time comes back.
  EXPECT_EQ(ObjectivesManager::updateActiForNextDay(), At(12, 9));
}

TEST_F(CatalogueTest, UnreadableActivityFileFallsBackToTheBuiltInDefinitions) {
  WriteResource("ObjectivesActivity", ActivityDefinitions());
  WriteText(ActivityFile(), "{\"hash\":\"0\",\"data\":[]}");
  // With four definitions, 9 is cut to index 3, which is id 1006.
  engine::PlayerPrefs::SetInt("activity_item", 9);  // clamped to the last item
  ObjectivesManager::loadActivityObjectives();
  // Removed before the first assertion, since a failed ASSERT leaves the test at once and would
  // keep the key stored.
  engine::PlayerPrefs::DeleteKey("activity_item");
  ASSERT_EQ(ObjectivesManager::ActivityObjectives().size(), 1u);
  EXPECT_EQ(ObjectivesManager::ActivityObjectives().front()->_id, 1006);
  EXPECT_EQ(ObjectivesManager::AllActivityObjectives().size(), 4u);
  // The file was rewritten whole and verifies again.
  const auto text = engine::Files::Read(ActivityFile()).value();
  EXPECT_TRUE(SaveLoad::Load(engine::ParseJson(text).value()));
}

TEST_F(CatalogueTest, SavedSlotsAndTheirProgressSurviveARestart) {
  ObjectivesLinkGuard guard;
  WriteResource("Objectives", {Make(5, ObjectiveType::Distance, 900), Make(6, ObjectiveType::Score, 9)});
  ASSERT_TRUE(ObjectivesManager::LoadFile(ObjectivesManager::Objectives(), "QIXGameData/Objectives"));
  auto slot = ObjectivesManager::FindObjectiveByID(5);
  slot->_conditionList[0]._earnedStatValue = 321;
  auto stranger = Make(77, ObjectiveType::Distance, 1);
  // One known objective, one empty slot and one whose id the catalogue lacks. The last two come
  // back as null in their places, so the slot positions hold.
  player.objectivesActive = {std::make_shared<SlotObjective>(slot), nullptr, std::make_shared<SlotObjective>(stranger)};
  const engine::Json saved = player.ToDict();

  Restart();  // the player record is read before anything else has loaded the catalogue
  const PlayerStats restored(saved);
  ASSERT_EQ(restored.objectivesActive.size(), 3u);
  const ObjectiveRef back = PlayerObjectives::SlotRecord(restored.objectivesActive[0]);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->_id, 5);
  // The catalogue file was written before this progress was set, so 321 can only come from the
  // saved player record.
  EXPECT_EQ(Progress(back), 321);
  EXPECT_EQ(restored.objectivesActive[1], nullptr);
  EXPECT_EQ(restored.objectivesActive[2], nullptr);  // not in the catalogue
}

TEST_F(CatalogueTest, ProfileSeesLevelsLegendaryRewardsAndTheDailyObjective) {
  ObjectivesLinkGuard guard;
  ASSERT_TRUE(ObjectiveLevelManager::LoadFromText(
      R"({"data":[{"ID":"0"},{"ID":"1","RewardType":"Multipliers","RewardValue":"2"}]})"));
  auto legendary = Make(501, ObjectiveType::Distance, 1);
  legendary->_rewardType = RankRewardType::Multipliers;
  legendary->_rewardValue = 3;
  ObjectivesManager::LegendaryObjectives() = {legendary};
  auto record = Make(1006, ObjectiveType::Activity4, 1, ObjectiveTimeType::OverTime);
  ObjectivesManager::ActivityObjectives() = {record};

  ObjectiveHooks& hooks = *ProfileHooks::objectives;
  const auto levels = hooks.Levels();
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[1].type, RankRewardType::Multipliers);
  EXPECT_EQ(levels[1].value, 2);
  EXPECT_EQ(hooks.LegendaryRewards().front().value, 3);
  const auto daily = hooks.ActivityObjectives();
  ASSERT_EQ(daily.size(), 1u);
  EXPECT_EQ(daily[0]->Kind(), ActivityKind::Activity4);
  // The hook's object writes through to the manager's record, as the checks on record show. Its
  // single condition makes the whole objective complete.
  daily[0]->SetReward(RankRewardType::Gems, 1);
  daily[0]->MarkFirstConditionComplete();
  EXPECT_TRUE(record->IsComplete());
  EXPECT_EQ(record->_rewardType, RankRewardType::Gems);
  hooks.AnnounceActivityCompleted(1006);
  EXPECT_EQ(events.back(), std::make_pair(1006, ObjectiveNotice::ActivityChallengeCompleted));
}

// The built-in catalogues, as the game ships them.
class BuiltInDataTest : public ObjectivesTest {
 protected:
  // The base set-up runs first, so nothing it does can replace the roots chosen here.
  void SetUp() override {
    ObjectivesTest::SetUp();
    engine::Resources::Shared().SetRoots({AMBERTRAIL_DATA_DIR});
  }
};

TEST_F(BuiltInDataTest, CataloguesVerifyAndCoverEveryDifficulty) {
  ASSERT_TRUE(ObjectivesManager::LoadFile(ObjectivesManager::Objectives(), ObjectivesManager::kObjectivesResource))
      << "re-sign with data/tools/make_objective_data.py when the envelope salt changes";
  ASSERT_TRUE(ObjectivesManager::LoadFile(ObjectivesManager::LegendaryObjectives(), ObjectivesManager::kLegendaryResource));
  ObjectiveList activity;
  ASSERT_TRUE(ObjectivesManager::LoadFile(activity, ObjectivesManager::kActivityResource));
  ASSERT_TRUE(ObjectiveLevelManager::LoadFile());

  const auto& regular = ObjectivesManager::Objectives();
  EXPECT_GT(regular.size(), 100u);
  std::map<int, std::set<ObjectiveCategory>> categories;
  std::set<int> ids;
  for (const auto& o : regular) {
    categories[static_cast<int>(o->_difficulty)].insert(o->_category);
    EXPECT_TRUE(ids.insert(o->_id).second) << "duplicate id " << o->_id;
    EXPECT_GE(o->_id, 1);
    ASSERT_NE(o->FirstCondition(), nullptr) << o->_id;
    EXPECT_GT(o->FirstCondition()->_statValue, 0) << o->_id;
  }
  // The three slots are filled from different categories at profile start, so a difficulty needs
  // at least three. One that is absent reads as an empty set and fails.
  for (int d = 1; d <= 7; ++d) EXPECT_GE(categories[d].size(), 3u) << "difficulty " << d;

  std::set<int> activityIds;
  for (const auto& o : activity) activityIds.insert(o->_id);
  EXPECT_EQ(activityIds, (std::set<int>{1003, 1004, 1005, 1006}));
  for (const auto& o : ObjectivesManager::LegendaryObjectives()) {
    EXPECT_FALSE(ids.count(o->_id)) << "legendary id shared with a regular objective: " << o->_id;
    EXPECT_GT(o->_rewardValue, 0) << o->_id;
  }
  // A level for every rank the catalogue can reach, and some to spare.
  EXPECT_GT(ObjectiveLevelManager::objectiveLevelsList().size(), regular.size() / 3 + 2);
  // Three objectives make a rank: 120 of them would give ranks 1 to 40, each asked for its three
  // slots. A remainder is dropped by the integer division.
  for (int rank = 1; rank <= static_cast<int>(regular.size() / 3); ++rank) {
    for (int n = 0; n < 3; ++n) EXPECT_GE(ObjectiveLevelManager::GetDifficulty(rank, n), 1) << rank << "/" << n;
  }
}

TEST_F(BuiltInDataTest, EveryTextKeyIsListedForLocalisation) {
  std::ifstream file(std::string(AMBERTRAIL_DATA_DIR) + "/localisation/objective_keys.txt");
  ASSERT_TRUE(file);
  std::set<std::string> keys;
  // Whole lines are compared, so a stray trailing space in the file would make its key count as
  // missing.
  for (std::string line; std::getline(file, line);) keys.insert(line);
  for (const auto resource : {ObjectivesManager::kObjectivesResource, ObjectivesManager::kLegendaryResource,
                              ObjectivesManager::kActivityResource}) {
    ObjectiveList list;
    ASSERT_TRUE(ObjectivesManager::LoadFile(list, resource));
    for (const auto& o : list) {
      for (const auto* text : {&o->_title, &o->_descriptionPreEarned, &o->_descriptionEarned}) {
        ASSERT_TRUE(text->has_value()) << o->_id;
        EXPECT_TRUE(keys.count(**text)) << **text;
      }
    }
  }
  // These keys are listed by hand because the loop above covers just the texts held in the
  // catalogues.
  for (const char* popup : {"Msg_ActivityChallCompleted", "Msg_LegendaryCompleted", "Msg_WeeklyChallCompleted",
                            "Msg_TeamComplete"}) {
    EXPECT_TRUE(keys.count(popup)) << popup;
  }
}

TEST_F(BuiltInDataTest, ProfileStartFillsTheSlotsFromTheShippedData) {
  ObjectivesLinkGuard guard;
  // The test loads nothing itself, so this call has to bring in the catalogues, choose the daily
  // objective and fill the three slots.
  ProfileHooks::objectives->OnProfileStart(player);
  EXPECT_GT(ObjectivesManager::Objectives().size(), 100u);
  ASSERT_EQ(ObjectivesManager::ActivityObjectives().size(), 1u);
  EXPECT_EQ(ObjectivesManager::ActivityObjectives().front()->_id, 1003);
  std::set<ObjectiveCategory> categories;
  for (int i = 0; i < 3; ++i) {
    const ObjectiveRef slot = PlayerObjectives::GetActiveObjectiveFromIndex(i);
    ASSERT_TRUE(slot) << i;
    EXPECT_EQ(slot->_difficulty, ObjectiveDifficulty::Difficulty1);
    categories.insert(slot->_category);
  }
  EXPECT_EQ(categories.size(), 3u);
}

}  // namespace
