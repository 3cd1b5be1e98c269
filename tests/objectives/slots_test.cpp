/*
 * Tests how the player's three objective slots are filled, completed and paid for. Most tests put
 * records into the shared ObjectivesManager lists, set the player's earned or unclaimed ids, call
 * the static PlayerObjectives functions and read the outcome back from the player. The lists are
 * reached by reference and changed in place, so a test has to set up its catalogue and level table
 * before it asks for a refill. Coins are checked on the player, while gems, consumables and
 * challenges can also be seen through callbacks placed on the shared ObjectivesContext.
 */
#include <gtest/gtest.h>

#include <set>

#include "objectives_fixture.h"
#include "support/log_capture.h"

namespace {

class SlotsTest : public ObjectivesTest {
 protected:
  // Three categories at each difficulty 1 to 3, ids 100 * difficulty + n.
  void FillCatalogue() {
    const ObjectiveCategory categories[] = {ObjectiveCategory::Coin, ObjectiveCategory::Distance,
                                            ObjectiveCategory::Score};
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
      for (int n = 0; n < 3; ++n) {
        // n picks both the id and the category, so 201 is the Distance objective of difficulty 2.
        // Each difficulty thus offers exactly one candidate per category.
        ObjectivesManager::Objectives().push_back(Make(100 * difficulty + n, ObjectiveType::Distance, 10,
                                                       ObjectiveTimeType::PerRun, categories[n], difficulty));
      }
    }
  }

  void LoadLevels() {
    // In levels 1 to 4 the difficulty counts add up to three: level 2 is two of difficulty 1 and
    // one of difficulty 2. A failed ASSERT_TRUE returns from this helper only, so the calling test
    // is marked failed but runs on.
    ASSERT_TRUE(ObjectiveLevelManager::LoadFromText(R"({"data":[
        {"ID":"0"},
        {"ID":"1","Difficulty1":"3","RewardType":"Coins","RewardValue":"100"},
        {"ID":"2","Difficulty1":"2","Difficulty2":"1","RewardType":"Gems","RewardValue":"2"},
        {"ID":"3","Difficulty2":"2","Difficulty3":"1","RewardType":"Coins","RewardValue":"300"},
        {"ID":"4","Difficulty3":"3","RewardType":"HeadStartConsumables","RewardValue":"1"}]})"));
  }

  ObjectiveRef Slot(int i) { return PlayerObjectives::GetActiveObjectiveFromIndex(i); }
};

TEST_F(SlotsTest, NewPlayerGetsThreeEasyObjectivesOfDifferentCategories) {
  FillCatalogue();
  LoadLevels();
  // Level 1 asks for three objectives of difficulty 1, and the catalogue has one of those per
  // category, so ids 100, 101 and 102 are the only set that fits.
  PlayerObjectives::RefillObjectives();
  ASSERT_EQ(player.objectivesActive.size(), 3u);
  std::set<ObjectiveCategory> categories;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Slot(i)) << i;
    EXPECT_EQ(Slot(i)->_difficulty, ObjectiveDifficulty::Difficulty1);
    categories.insert(Slot(i)->_category);
  }
  EXPECT_EQ(categories.size(), 3u);
  // An index just outside 0 to 2 gives an empty reference, on either side.
  EXPECT_FALSE(Slot(3));
  EXPECT_FALSE(Slot(-1));
  // A slot holds the catalogue's own record.
  EXPECT_EQ(Slot(0), ObjectivesManager::FindObjectiveByID(Slot(0)->_id));
}

TEST_F(SlotsTest, FallbackLadderRelaxesCategoriesThenDifficulty) {
  LoadLevels();
  auto& catalogue = ObjectivesManager::Objectives();
  auto coin = Make(1, ObjectiveType::Distance, 10, ObjectiveTimeType::PerRun, ObjectiveCategory::Coin);
  auto distance = Make(2, ObjectiveType::Distance, 10, ObjectiveTimeType::PerRun, ObjectiveCategory::Distance);
  auto score = Make(3, ObjectiveType::Distance, 10, ObjectiveTimeType::PerRun, ObjectiveCategory::Score);
  // Slots 0, 1 and 2 hold Coin, Distance and Score, and slot 1 is the one refilled. Skill is
  // therefore the only category used below that no slot has, and each later case leaves just a
  // candidate that the step before would refuse.
  player.objectivesActive = {std::make_shared<SlotObjective>(coin), std::make_shared<SlotObjective>(distance),
                             std::make_shared<SlotObjective>(score)};

  struct Case {
    const char* name;
    ObjectiveList pool;
    int expectedId;
  } cases[] = {
      {"a fresh category wins", {Make(10, ObjectiveType::Distance, 5, ObjectiveTimeType::PerRun, ObjectiveCategory::Skill),
                                 Make(11, ObjectiveType::Distance, 5, ObjectiveTimeType::PerRun, ObjectiveCategory::Coin)},
       10},
      {"slot 2's category is given up first", {Make(12, ObjectiveType::Distance, 5, ObjectiveTimeType::PerRun,
                                                    ObjectiveCategory::Score)},
       12},
      {"then slot 1's", {Make(13, ObjectiveType::Distance, 5, ObjectiveTimeType::PerRun, ObjectiveCategory::Distance)}, 13},
      {"then every category", {Make(14, ObjectiveType::Distance, 5, ObjectiveTimeType::PerRun, ObjectiveCategory::Coin)}, 14},
      {"then harder objectives", {Make(15, ObjectiveType::Distance, 5, ObjectiveTimeType::PerRun,
                                       ObjectiveCategory::Skill, 6)},
       15},
      {"environments beyond the known sets are never offered",
       {[] {
          auto o = Make(16, ObjectiveType::Distance, 5, ObjectiveTimeType::PerRun, ObjectiveCategory::Skill);
          o->_environmentID = 5;
          return o;
        }()},
       -1},
  };
  for (auto& c : cases) {
    // The three active records stay in the catalogue, so each case also shows that an objective
    // already in a slot is not offered again. In the last case ids 1 to 3 are there and still
    // nothing is chosen.
    catalogue = {coin, distance, score};
    catalogue.insert(catalogue.end(), c.pool.begin(), c.pool.end());
    // The refill of the case before has changed slot 1, so the Distance record goes back in to
    // give every case the same three categories.
    player.objectivesActive[1] = std::make_shared<SlotObjective>(distance);
    const ObjectiveRef chosen = PlayerObjectives::RefillObjectiveForIndex(1);
    EXPECT_EQ(chosen ? chosen->_id : -1, c.expectedId) << c.name;
    if (!chosen) {
      EXPECT_EQ(player.objectivesActive[1], nullptr) << c.name;
    }
  }
}

TEST_F(SlotsTest, DifficultyFollowsTheLevelTableAndSurvivesAShortTable) {
  FillCatalogue();
  LoadLevels();
  // Four earned objectives: rank 2, the next one comes from level 3, position 1 (difficulty 2).
  player.objectivesEarned = {900, 901, 902, 903};
  player.objectivesActive.clear();
  // Position 1 counts from zero. Level 3 runs 2, 2, 3 and level 2 runs 1, 1, 2, so a result of
  // difficulty 2 shows that the level 3 row was used. The active list was emptied first, so the
  // refill also has to cope with an index the list does not have yet.
  EXPECT_EQ(PlayerObjectives::RefillObjectiveForIndex(0)->_difficulty, ObjectiveDifficulty::Difficulty2);
  // Far past the table the wanted difficulty is -999: the search starts from the easiest.
  player.objectivesEarned.assign(40, 0);
  // Ids from 1000 up match nothing in the catalogue, so the earned list moves the rank forward
  // without using up a candidate.
  for (int i = 0; i < 40; ++i) player.objectivesEarned[i] = 1000 + i;
  EXPECT_TRUE(PlayerObjectives::RefillObjectiveForIndex(1));
  // Nothing left at all: the slot stays empty.
  ObjectivesManager::Objectives().clear();
  // Slot 1 still has the incomplete objective it was given above, so an empty catalogue does not
  // take it away.
  PlayerObjectives::RefillObjectives();
  EXPECT_TRUE(PlayerObjectives::GetActiveObjectiveFromIndex(1));
  // The one record in the catalogue is then marked as earned, which rules it out, and slot 2 ends
  // up with nothing.
  ObjectivesManager::Objectives().push_back(Make(7, ObjectiveType::Distance, 1));
  player.objectivesEarned.push_back(7);
  EXPECT_FALSE(PlayerObjectives::RefillObjectiveForIndex(2));
}

TEST_F(SlotsTest, RefillKeepsIncompleteSlotsAndRecordsCompletedOnes) {
  FillCatalogue();
  LoadLevels();
  PlayerObjectives::RefillObjectives();
  const ObjectiveRef kept = Slot(1);
  // The catalogue records were made with a target of 10, so this alone makes slot 0 complete while
  // slots 1 and 2 stay open.
  Slot(0)->_conditionList[0]._earnedStatValue = 10;
  // The id has to be read now, because after the refill slot 0 holds a different objective.
  const int doneId = Slot(0)->_id;
  PlayerObjectives::RefillObjectives();
  EXPECT_EQ(player.objectivesEarned, std::vector<int>{doneId});
  EXPECT_EQ(Slot(1), kept);
  EXPECT_NE(Slot(0)->_id, doneId);
}

TEST_F(SlotsTest, CompletingTheThirdObjectiveOfARankPaysThatLevelOnce) {
  FillCatalogue();
  LoadLevels();
  // With three objectives to a rank, 8 / 3 + 1 is rank 3 and the 11 held afterwards give 11 / 3 +
  // 1 = 4. Only one rank boundary is crossed, at the ninth objective, though three are completed.
  player.objectivesEarned = {1, 2, 3, 4, 5, 6, 7, 8};  // rank 3, one objective short of rank 4
  PlayerObjectives::RefillObjectives();
  const int coinsBefore = player.coinCount;
  // With 100 wanted on all three, the single addition of 150 completes them together, and one call
  // of CompleteSlotsAfterRun has to handle three completions.
  for (int i = 0; i < 3; ++i) Slot(i)->_conditionList[0]._statValue = 100;
  ObjectivesDataUpdater::AddToGenericStat(ObjectiveType::Distance, 150);
  const ObjectiveRef first = Slot(0);
  first->_pointValue = 10;
  PlayerObjectives::CompleteSlotsAfterRun();
  EXPECT_EQ(player.GetCurrentRank(), 4);
  EXPECT_EQ(player.coinCount, coinsBefore + 300);  // level 3's reward, once
  EXPECT_EQ(player.objectivesEarned.size(), 11u);
  EXPECT_EQ(player.objectivesEarnedDuringRun.size(), 3u);
  EXPECT_EQ(ObjectivesDataUpdater::objectivesQueue().size(), 1u);
  // One save covers the three completions and the level reward.
  EXPECT_EQ(saves, 1);
  EXPECT_NE(Slot(0), first);
}

TEST_F(SlotsTest, LevelRewardsByKind) {
  LoadLevels();
  std::vector<std::pair<RankRewardType, int>> consumables;
  ObjectivesContext::Shared().earnConsumable = [&](RankRewardType kind, int n) { consumables.emplace_back(kind, n); };
  const int coins = player.coinCount;
  // Levels 1, 2 and 4 pay coins, gems and a consumable, so a reward that lands in the wrong
  // counter upsets one of the checks below.
  PlayerObjectives::GrantLevelReward(1);
  PlayerObjectives::GrantLevelReward(2);
  PlayerObjectives::GrantLevelReward(4);
  PlayerObjectives::GrantLevelReward(99);  // beyond the table: Coins 0
  EXPECT_EQ(player.coinCount, coins + 100);
  EXPECT_EQ(player.specialCurrencyCount, 2);
  EXPECT_EQ(consumables, (std::vector<std::pair<RankRewardType, int>>{{RankRewardType::HeadStartConsumables, 1}}));
  // 2147483600 + 100 would be 2147483700, past the 32-bit maximum, so the count has to stop at
  // 2147483647 instead of wrapping to a negative number.
  player.coinCount = 2147483600;
  PlayerObjectives::GrantLevelReward(1);
  EXPECT_EQ(player.coinCount, 2147483647);
}

TEST_F(SlotsTest, ClaimingPaysOnceAndClearsTheNotification) {
  auto legendary = Make(501, ObjectiveType::Distance, 1);
  legendary->_rewardType = RankRewardType::Gems;
  legendary->_rewardValue = 5;
  ObjectivesManager::LegendaryObjectives() = {legendary};
  int gems = 0;
  std::vector<int> cleared, challenge;
  auto& context = ObjectivesContext::Shared();
  context.addGemsToScore = [&](int n) { gems += n; };
  context.clearOneShotEvent = [&](int id) { cleared.push_back(id); };
  context.rewardChallenge = [&](int id) { challenge.push_back(id); };
  player.objectivesUnclaimed = {501};

  EXPECT_TRUE(PlayerObjectives::ClaimReward(501, ObjectiveRewardSource::Legendary));
  // The first claim took 501 off the unclaimed list, so this one pays and saves nothing. It still
  // clears the event, which is why 501 appears twice in the cleared list.
  EXPECT_FALSE(PlayerObjectives::ClaimReward(501, ObjectiveRewardSource::Legendary));
  EXPECT_EQ(gems, 5);
  EXPECT_TRUE(player.objectivesUnclaimed.empty());
  EXPECT_EQ(cleared, (std::vector<int>{501, 501}));
  EXPECT_TRUE(challenge.empty()) << "a legendary claim pays no challenge";
  EXPECT_EQ(saves, 1);
}

// One id in the legendary list, the daily list and the challenges: each claim pays only the
// list it names, and each takes one entry of the id off the unclaimed list.
TEST_F(SlotsTest, AClaimPaysOnlyTheListItNames) {
  struct Case {
    ObjectiveRewardSource source;
    int gems, coins, challenges;
  };
  // The columns after the source are gems, coins and challenges. Id 1004 is worth 5 gems as a
  // legendary, 300 coins as a daily and one rewardChallenge call as a challenge.
  const Case cases[] = {
      {ObjectiveRewardSource::Legendary, 5, 0, 0},
      {ObjectiveRewardSource::Activity, 0, 300, 0},
      {ObjectiveRewardSource::Challenge, 0, 0, 1},
  };
  for (const Case& c : cases) {
    auto legendary = Make(1004, ObjectiveType::Distance, 1);
    legendary->_rewardType = RankRewardType::Gems;
    legendary->_rewardValue = 5;
    auto daily = Make(1004, ObjectiveType::Activity1, 1, ObjectiveTimeType::OverTime);
    daily->_rewardType = RankRewardType::Coins;
    daily->_rewardValue = 300;
    ObjectivesManager::LegendaryObjectives() = {legendary};
    ObjectivesManager::AllActivityObjectives() = {daily};
    ObjectivesManager::ActivityObjectives() = {daily};
    int gems = 0, challenges = 0;
    auto& context = ObjectivesContext::Shared();
    // The counters are new in each pass, so the callbacks must be set again to refer to the
    // current ones. Coins have no such counter and are measured against the value before the
    // claim.
    context.addGemsToScore = [&](int n) { gems += n; };
    context.rewardChallenge = [&](int) { ++challenges; };
    const int coins = player.coinCount;
    player.objectivesUnclaimed = {1004, 1004};

    EXPECT_TRUE(PlayerObjectives::ClaimReward(1004, c.source));
    EXPECT_EQ(gems, c.gems);
    EXPECT_EQ(player.coinCount - coins, c.coins);
    EXPECT_EQ(challenges, c.challenges);
    EXPECT_EQ(player.objectivesUnclaimed, std::vector<int>{1004}) << "the other list's claim still waits";
  }
}

TEST_F(SlotsTest, DistanceRecordActivityPaysFiveTimesADay) {
  auto record = Make(1006, ObjectiveType::Activity4, 1, ObjectiveTimeType::OverTime);
  record->_rewardType = RankRewardType::Coins;
  record->_rewardValue = 500;
  ObjectivesManager::AllActivityObjectives() = {record};
  ObjectivesManager::ActivityObjectives() = {record};
  const int coins = player.coinCount;
  for (int claim = 1; claim <= 5; ++claim) {
    // The condition meets its target of 1 before every claim, yet the objective counts as complete
    // only once it has been rewarded five times. Five claims of 500 make the 2500 checked at the
    // end.
    record->_conditionList[0]._earnedStatValue = 1;  // the end-of-run accounting marks a new record
    player.objectivesUnclaimed = {1006};
    PlayerObjectives::ClaimReward(1006, ObjectiveRewardSource::Activity);
    EXPECT_EQ(record->_conditionList[0]._actiRewardedCount, claim);
    EXPECT_EQ(record->IsComplete(), claim == 5) << claim;
  }
  EXPECT_EQ(player.coinCount, coins + 2500);
}

TEST_F(SlotsTest, CategoryIcons) {
  EXPECT_EQ(ObjectivesManager::GetIconName(ObjectiveCategory::Obstacles), "icon_obj_class_obstacle");
  // Purchases use the legendary icon, so the icon name cannot be built from the category's name.
  EXPECT_EQ(ObjectivesManager::GetIconName(ObjectiveCategory::Purchases), "icon_obj_class_legendary");
  EXPECT_EQ(ObjectivesManager::GetIconName(ObjectiveCategory::Skill), "icon_obj_class_skill");
}

}  // namespace
