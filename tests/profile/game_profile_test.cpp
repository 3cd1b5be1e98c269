/*
 * Checks the numbers a GameProfile derives: stat getters, score multiplier, resurrection price,
 * ranks, end-of-run records, daily activities and character purchases. A test sets fields of the
 * fakes or of the player's stats directly, calls the profile, then reads the result from the
 * return value, the stats or what the fakes recorded. The artifact and objective fakes are
 * installed before the profile is created; the fake run is installed only by the tests that need a
 * run in progress.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "profile_fixture.h"

namespace {

// Gives the effect the same value at each level, so the level a test buys does not matter unless
// it sets levelValues itself.
ArtifactStatEffect Effect(StatType stat, StatValueType type, double value) {
  ArtifactStatEffect effect;
  effect.statType = stat;
  effect.statValueType = type;
  effect.levelValues.fill(value);
  return effect;
}

// Hands back the lists a test puts into it and records saves and announcements for later checks.
// The activity pointers are not owned: tests point them at objects on their own stack.
class FakeObjectives : public ObjectiveHooks {
 public:
  void EnsureDefinitionsLoaded() override {}
  std::shared_ptr<ProfileObjective> ReadActiveObjective(const engine::Json&) override { return nullptr; }
  void RecordLegendaryProgress(PlayerStats&) override {}
  std::vector<LevelReward> Levels() const override { return levels; }
  std::vector<LegendaryReward> LegendaryRewards() const override { return legendary; }
  std::vector<SessionActivityObjective*> ActivityObjectives() override { return activities; }
  void SaveActivityObjectives() override { ++saves; }
  void AnnounceActivityCompleted(int id) override { announced.push_back(id); }
  void OnProfileStart(PlayerStats&) override {}
  std::vector<LevelReward> levels;
  std::vector<LegendaryReward> legendary;
  std::vector<SessionActivityObjective*> activities;
  std::vector<int> announced;
  int saves = 0;
};

// One number, progress, answers both conditions. MarkFirstConditionComplete jumps it to the
// target, so HasReachedTarget holds from then on as well.
class FakeActivity : public SessionActivityObjective {
 public:
  FakeActivity(int id, ActivityKind kind, int target) : id_(id), kind_(kind), target_(target) {}
  int Id() const override { return id_; }
  ActivityKind Kind() const override { return kind_; }
  bool IsFirstConditionComplete() const override { return progress >= target_; }
  int RewardedCount() const override { return rewarded; }
  void SetReward(RankRewardType type, int value) override { reward = {type, value}; }
  void MarkFirstConditionComplete() override { progress = target_; }
  void AddProgress(int amount) override { progress += amount; }
  bool HasReachedTarget() const override { return progress >= target_; }
  int progress = 0;
  int rewarded = 0;
  // No expected reward in these tests has the value -1, so a reward that was never set fails the
  // comparison.
  LevelReward reward{RankRewardType::Gems, -1};

 private:
  int id_;
  ActivityKind kind_;
  int target_;
};

class FakeRun : public RunHooks {
 public:
  std::optional<int> ResurrectionCost() const override { return cost; }
  int GemsCollectedThisRun() const override { return runGems; }
  // Unlike any coin amount the tests pass in, so a returned 321 can only have come from the run.
  int RunnerCoinTotal() const override { return 321; }
  std::optional<int> EnvironmentSetInForce() const override { return std::nullopt; }
  // An empty cost stands for a run that has no price to give, which is different from a price of
  // 1.
  std::optional<int> cost = 1;
  int runGems = 0;
};

class GameProfileTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    // Set after the base SetUp has reset the profile and before Create, so the new profile finds
    // the fakes from the start.
    ProfileHooks::artifacts = &artifacts_;
    ProfileHooks::objectives = &objectives_;
    profile_ = &GameProfile::Create();
  }
  PlayerStats& Player() { return profile_->Player(); }
  // The level list is indexed by artifact id and grows with zeros, which mean not bought. Buying
  // the same id again replaces both its effect and its level.
  void Buy(int id, ArtifactStatEffect effect, int level = 1) {
    artifacts_.effects[id] = effect;
    if (Player().artifactLevels.size() <= static_cast<std::size_t>(id)) Player().artifactLevels.resize(id + 1, 0);
    Player().artifactLevels[static_cast<std::size_t>(id)] = level;
  }

  FakeArtifacts artifacts_;
  FakeObjectives objectives_;
  FakeRun run_;
  GameProfile* profile_ = nullptr;
};

TEST_F(GameProfileTest, WithNothingBoughtEveryGetterGivesItsDefault) {
  EXPECT_EQ(profile_->GetMaxSpeed(), 18.0f);
  EXPECT_EQ(profile_->GetMinSpeed(), 3.0f);
  EXPECT_EQ(profile_->GetBoostDistance(), 250.0f);
  EXPECT_EQ(profile_->GetMagnetDuration(), 10.0f);
  EXPECT_EQ(profile_->GetHypnosisDuration(), 15.0f);
  EXPECT_EQ(profile_->GetShieldDurationBoost(), 10.0f);
  EXPECT_EQ(profile_->GetHeadStartDiscount(), 1.0f);
  EXPECT_TRUE(std::isinf(profile_->GetDoubleCoinsDistance()));
  EXPECT_EQ(profile_->GetMegaCoinValue(), 25);
  EXPECT_EQ(profile_->GetMegaCoinBonusChance(), 0.0f);
  EXPECT_EQ(profile_->GetCoinMeterFillRate(), 1.0f);
  EXPECT_EQ(profile_->GetScoreMultiplier(), 10);
  EXPECT_EQ(profile_->GetResurrectionCost(), 1);
}

TEST_F(GameProfileTest, ArtifactsApplyInIdOrderAndAnAbsoluteOverridesWhatCameBefore) {
  struct Case {
    const char* name;
    StatValueType first, second;
    double firstValue, secondValue, expected;
  };
  // All start from a default of 10. A percent is taken of that default and not of the running
  // value: absolute 20 then 50 percent gives 20 + 5 = 25, and relative 4 then 50 percent gives 14
  // + 5 = 19. An absolute after a percent throws the 15 away and gives 20. A copy as the
  // artifact's own type is skipped, so only the relative 1 counts and the result is 11.
  const Case cases[] = {
      {"percent then absolute", StatValueType::Percent, StatValueType::Absolute, 0.5, 20, 20},
      {"absolute then percent", StatValueType::Absolute, StatValueType::Percent, 20, 0.5, 25},
      {"relative then percent of the default", StatValueType::Relative, StatValueType::Percent, 4, 0.5, 19},
      {"copy changes nothing", StatValueType::CopyStatValue, StatValueType::Relative, 99, 1, 11},
  };
  for (const Case& c : cases) {
    // Ids 0 and 1 are overwritten for each case, so effects do not pile up from one row to the
    // next.
    Buy(0, Effect(StatType::ShieldDuration, c.first, c.firstValue));
    Buy(1, Effect(StatType::ShieldDuration, c.second, c.secondValue));
    EXPECT_DOUBLE_EQ(profile_->GetStatValue(StatType::ShieldDuration, 10), c.expected) << c.name;
    // A stat that neither artifact names keeps its default.
    EXPECT_DOUBLE_EQ(profile_->GetStatValue(StatType::MaxSpeed, 10), 10) << c.name;
  }
}

TEST_F(GameProfileTest, AGemmedArtifactAddsItsUpgradeOnlyWhileGemmed) {
  ArtifactStatEffect effect = Effect(StatType::MaxSpeed, StatValueType::Relative, 1);
  effect.levelValues = {1, 2, 3, 4, 5};
  effect.gemmedStatType = StatType::BoostDistance;
  effect.gemmedValueType = StatValueType::CopyStatValue;
  Buy(2, effect, 3);
  // Level 3 picks the third value: 18 + 3 = 21.
  EXPECT_EQ(profile_->GetMaxSpeed(), 21.0f);
  EXPECT_EQ(profile_->GetBoostDistance(), 250.0f);
  Player().artifactsGemmed = {2};
  // The result is the level's own 3, which replaces the default 250 instead of being added to it.
  EXPECT_EQ(profile_->GetBoostDistance(), 3.0f);
}

// Converting a double that is out of range or not a number to int is undefined in C++, so the
// value has to be clamped first: 1e30 becomes INT_MAX and NaN becomes 0.
TEST_F(GameProfileTest, TruncatedStatsClampBeforeConverting) {
  Buy(0, Effect(StatType::MegaCoinValue, StatValueType::Absolute, 1e30));
  EXPECT_EQ(profile_->GetMegaCoinValue(), INT_MAX);
  Buy(0, Effect(StatType::MegaCoinValue, StatValueType::Absolute, std::nan("")));
  EXPECT_EQ(profile_->GetMegaCoinValue(), 0);
}

TEST_F(GameProfileTest, ScoreMultiplierCountsCompletedMultiplierLevelsAndClaimedLegendaries) {
  objectives_.levels = {{RankRewardType::Coins, 0}, {RankRewardType::Multipliers, 5},
                        {RankRewardType::Multipliers, 7}, {RankRewardType::Multipliers, 100}};
  objectives_.legendary = {{50, RankRewardType::Multipliers, 3}, {51, RankRewardType::Multipliers, 4},
                           {52, RankRewardType::Gems, 9}};
  // The 100 sits at index 3, beyond both ranks used here, so counting one level too many would
  // show at once.
  EXPECT_EQ(profile_->GetScoreMultiplier(), 10);  // rank 1
  Player().objectivesEarned = {1, 2, 3, 4, 5, 6};  // rank 3: levels 1 and 2 are done
  Player().legendaryObjectivesEarned = {50, 51, 52};
  // Earned but not yet claimed, so the 4 of 51 is left out. 52 is claimed but pays gems, which
  // leaves only the 3 of 50.
  Player().objectivesUnclaimed = {51};
  profile_->AdditionalScoreMultiplier = 2;
  profile_->ChallengeScoreMultiplier = 1;
  EXPECT_EQ(profile_->GetPermanentScoreMultiplier(), 10 + 5 + 7 + 3);
  // The cached part leaves out the base 10: 5 + 7 + 3.
  EXPECT_EQ(profile_->CachedMultiplierForLevelsAndLegendary, 15);
  // The additional 2 and the challenge 1 count only here, on top of the permanent 25.
  EXPECT_EQ(profile_->GetScoreMultiplier(), 25 + 3);
}

TEST_F(GameProfileTest, ResurrectionCostNeverDropsBelowOne) {
  ProfileHooks::run = &run_;
  run_.cost = 4;
  EXPECT_EQ(profile_->GetResurrectionCost(), 4);
  // A relative effect is added to the price, so this one pushes it far below zero, and even below
  // what an int can hold.
  Buy(0, Effect(StatType::ResurrectionDiscount, StatValueType::Relative, -1e12));
  EXPECT_EQ(profile_->GetResurrectionCost(), 1);
  run_.cost = std::nullopt;
  Buy(0, Effect(StatType::ResurrectionDiscount, StatValueType::Relative, 5));
  // Without a price from the run the answer is a plain 1; the effect's 5 is not added.
  EXPECT_EQ(profile_->GetResurrectionCost(), 1);

  // The relative 5 bought above still applies, so the price is 8 + 5 = 13. Banked gems and the
  // run's gems count together: 10 + 2 falls one short, 10 + 3 is just enough.
  run_.cost = 8;
  Player().specialCurrencyCount = 10;
  run_.runGems = 2;
  EXPECT_FALSE(Player().CanAffordResurrect());  // 13 > 12
  run_.runGems = 3;
  EXPECT_TRUE(Player().CanAffordResurrect());
}

TEST_F(GameProfileTest, EndOfRunFoldsTheRunIntoTheRecordsAndSaturates) {
  PlayerStats& p = Player();
  p.bestScore = 100;
  p.bestCoinScore = 5;
  // Ten below the limit, so adding the run's 500 would overflow a plain int; the total has to stop
  // at INT_MAX.
  p.lifetimeDistance = INT_MAX - 10;
  p.specialCurrencyCount = INT_MAX - 1;
  // Cleared first so that the check below shows the end of a run setting it.
  p.gameCenterNeedsUpdate = false;
  profile_->UpdateStatsForSession(150, 999, 4, 500);
  EXPECT_EQ(p.bestScore, 150);
  EXPECT_TRUE(profile_->IsBestScoreRecord);
  EXPECT_TRUE(profile_->IsBestDistanceScoreRecord);
  EXPECT_TRUE(profile_->IsBestSpecialCurrencyScoreRecord);
  EXPECT_FALSE(profile_->IsBestCoinScoreRecord);
  EXPECT_EQ(p.bestCoinScore, 5);
  EXPECT_EQ(p.lifetimeDistance, INT_MAX);
  EXPECT_EQ(p.specialCurrencyCount, INT_MAX);
  EXPECT_EQ(p.lifetimePlays, 1);
  EXPECT_TRUE(p.gameCenterNeedsUpdate);

  // A worse run, 10 against 150 and a distance of 10 against 500, must clear the flags that the
  // first run set.
  profile_->UpdateStatsForSession(10, 0, 0, 10);
  EXPECT_FALSE(profile_->IsBestScoreRecord);
  EXPECT_FALSE(profile_->IsBestDistanceScoreRecord);
}

TEST_F(GameProfileTest, PostRunCoinsAreBankedAndOnlyGainsCountAsLifetimeCoins) {
  ProfileHooks::run = &run_;
  PlayerStats& p = Player();
  p.coinCount = INT_MAX - 5;
  // The return value is the run's own coin total, not the new balance. The balance stops at
  // INT_MAX while the lifetime count still takes the full 100.
  EXPECT_EQ(profile_->UpdateCoinsPostSession(100, true), 321);
  EXPECT_EQ(p.coinCount, INT_MAX);
  EXPECT_EQ(p.lifetimeCoins, 100);
  p.coinCount = INT_MIN + 1;
  // A loss stops at INT_MIN in the same way, and leaves the lifetime count alone.
  profile_->UpdateCoinsPostSession(-50, true);
  EXPECT_EQ(p.coinCount, INT_MIN);
  EXPECT_EQ(p.lifetimeCoins, 100);
}

TEST_F(GameProfileTest, DistanceRecordsPayTheDailyActivityByLength) {
  struct Case {
    int distance;
    int previousBest;
    int rewardedToday;
    LevelReward reward;
    bool completed;
  };
  // A new record pays more the longer it is: 500 coins at 1200, 1000 coins at 7000, one gem at
  // 12000. The last three rows complete nothing: 900 although it beats a best of 0, 1200 because
  // the best was 1500, and 12000 because the activity was already rewarded five times. Their
  // reward is still written, as the plain 500 coins.
  const Case cases[] = {
      {1200, 1000, 0, {RankRewardType::Coins, 500}, true},
      {7000, 1000, 0, {RankRewardType::Coins, 1000}, true},
      {12000, 1000, 0, {RankRewardType::Gems, 1}, true},
      {900, 0, 0, {RankRewardType::Coins, 500}, false},
      {1200, 1500, 0, {RankRewardType::Coins, 500}, false},
      {12000, 1000, 5, {RankRewardType::Coins, 500}, false},
  };
  for (const Case& c : cases) {
    FakeActivity record(1006, ActivityKind::Activity4, 1);
    record.rewarded = c.rewardedToday;
    objectives_.activities = {&record};
    objectives_.announced.clear();
    // The unclaimed list, the announcements and the previous best are set anew so that each row is
    // judged alone.
    Player().objectivesUnclaimed.clear();
    Player().bestDistanceScore = c.previousBest;
    profile_->UpdateStatsForSession(0, 0, 0, c.distance);
    EXPECT_EQ(record.reward.type, c.reward.type) << c.distance;
    EXPECT_EQ(record.reward.value, c.reward.value) << c.distance;
    EXPECT_EQ(record.HasReachedTarget(), c.completed) << c.distance;
    EXPECT_EQ(Player().objectivesUnclaimed, c.completed ? std::vector<int>{1006} : std::vector<int>{}) << c.distance;
    EXPECT_EQ(objectives_.announced.size(), c.completed ? 1u : 0u);
  }
}

TEST_F(GameProfileTest, LongRunsCountTowardsTheRunCountActivity) {
  FakeActivity record(1005, ActivityKind::Activity3, 2);
  objectives_.activities = {&record};
  // 1499 falls one short of counting and 1500 counts, so progress stands at 1 after both runs.
  profile_->UpdateStatsForSession(0, 0, 0, 1499);
  profile_->UpdateStatsForSession(0, 0, 0, 1500);
  EXPECT_EQ(record.progress, 1);
  EXPECT_TRUE(Player().objectivesUnclaimed.empty());
  // Twice the needed length still counts as one run, which brings progress to the target of 2.
  profile_->UpdateStatsForSession(0, 0, 0, 3000);
  profile_->UpdateStatsForSession(0, 0, 0, 3000);  // already complete: left alone
  EXPECT_EQ(record.progress, 2);
  EXPECT_EQ(Player().objectivesUnclaimed, std::vector<int>{1005});
  EXPECT_EQ(objectives_.saves, 3);
}

TEST_F(GameProfileTest, RanksFollowEarnedObjectives) {
  objectives_.levels = {{RankRewardType::Coins, 0}, {RankRewardType::Gems, 3}};
  PlayerStats& p = Player();
  EXPECT_EQ(p.GetCurrentRank(), 1);
  p.objectivesEarned = {1, 2, 3, 4};
  EXPECT_EQ(p.GetCurrentRank(), 2);
  // Three objectives make a rank, so four earned give one full rank and a third of the next.
  EXPECT_FLOAT_EQ(p.GetCurrentRankProgress(), 1.0f / 3.0f);
  EXPECT_EQ(p.GetRankRewardTypeForLevel(1), RankRewardType::Gems);
  EXPECT_EQ(p.GetRankRewardQuanityOrItemForLevel(1), 3);
  // Levels past either end of the list give 0 instead of reading outside it.
  EXPECT_EQ(p.GetRankRewardQuanityOrItemForLevel(2), 0);
  EXPECT_EQ(p.GetRankRewardQuanityOrItemForLevel(-1), 0);
  // Zero needed must not lead to a division by zero. The result matches one objective per rank: 1
  // + 4 = 5.
  p.objNeeded = 0;
  EXPECT_EQ(p.GetCurrentRank(), 5);
}

TEST_F(GameProfileTest, ChanceTokens) {
  PlayerStats& p = Player();
  EXPECT_FALSE(p.PopChanceToken());
  // A failed pop leaves the count at 0, not at -1.
  EXPECT_EQ(p.GetNumberChanceTokens(), 0);
  p.AddChanceToken();
  p.AddChanceToken();
  EXPECT_EQ(p.numberChanceTokensThisRun, 2);
  EXPECT_TRUE(p.PopChanceToken());
  EXPECT_EQ(p.GetNumberChanceTokens(), 1);
  // This counts tokens gained in the run, so spending one does not lower it.
  EXPECT_EQ(p.numberChanceTokensThisRun, 2);
}

TEST_F(GameProfileTest, ActiveCharacterFallsBackToTheFirst) {
  ASSERT_GE(profile_->Characters.size(), 4u);
  EXPECT_EQ(profile_->GetActiveCharacter().characterId, 3);
  EXPECT_TRUE(profile_->GetActiveCharacter().unlocked);
  // Cuts the active character off the list. The addresses are compared because the fallback must
  // be the list's own first element, not a copy.
  profile_->Characters.resize(2);
  EXPECT_EQ(&profile_->GetActiveCharacter(), &profile_->Characters[0]);
  Player().activePlayerCharacter = -1;
  EXPECT_EQ(&profile_->GetActiveCharacter(), &profile_->Characters[0]);
  profile_->Characters.clear();
  // With no characters at all a placeholder is returned, so callers still get a valid reference.
  EXPECT_EQ(profile_->GetActiveCharacter().displayName, "?");
}

TEST_F(GameProfileTest, CharactersAreBoughtWithTheirOwnCurrencyAndSaved) {
  PlayerStats& p = Player();
  const CharacterStats& marla = profile_->Characters[2];
  ASSERT_EQ(marla.unlockCostType, CostType::Special);
  // Plenty of coins, to show that they cannot stand in for the gems this character costs.
  p.coinCount = 1'000'000;
  p.specialCurrencyCount = marla.unlockCost - 1;
  EXPECT_FALSE(p.CanAffordHero(2));
  p.specialCurrencyCount = marla.unlockCost;
  EXPECT_TRUE(p.CanAffordHero(2));
  p.PurchaseHero(2);
  EXPECT_TRUE(p.IsHeroPurchased(2));
  EXPECT_EQ(p.specialCurrencyCount, 0);
  EXPECT_EQ(p.coinCount, 1'000'000);
  EXPECT_FALSE(p.CanAffordHero(2));
  EXPECT_FALSE(p.IsHeroPurchased(99));
  // Nothing here calls Serialize, so the purchase must have saved by itself. Restart drops the old
  // profile: p, marla and profile_ must not be used after it.
  EXPECT_TRUE(Restart().Characters[2].unlocked);
}

TEST_F(GameProfileTest, StartOrdersTheCharactersForTheStore) {
  profile_->Start();
  EXPECT_TRUE(GameProfile::localProfileLoaded);
  for (std::size_t i = 0; i < profile_->CharacterOrder.size(); ++i) {
    // CharacterOrder holds indexes into Characters. The priorities run 0, 10, 20 and so on, so the
    // entry at position i must have priority 10 * i.
    EXPECT_EQ(profile_->Characters[static_cast<std::size_t>(profile_->CharacterOrder[i])].SortPriority, static_cast<int>(10 * i));
  }
}

}  // namespace
