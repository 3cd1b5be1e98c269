/*
 * Checks artifact records, from reading their JSON to their effect on the player's values. The
 * first test works on a record alone; the others change the fixture's artifact list, start a
 * profile with StartProfile(coins, gems) and then buy or gem through PickupInventory. A purchase
 * raises an artifact by one level, and gemming switches on its second value until the gems are
 * cleared. Changes to the list come before StartProfile, so that the profile starts with them.
 */
#include "pickups/artifact_proto_data.h"
#include "pickups/pickup_inventory.h"
#include "pickups_fixture.h"

namespace {

using Artifacts = PickupsTest;

TEST(ArtifactRecord, ReadsLevelsWithDefaultsAndWritesThemBack) {
  const engine::Json record{{"Title", "Magician"}, {"Cost", -2000},      {"Cost_lv2", 4000},
                            {"StatType", "GeneralPowerDuration"},        {"StatValueType", "Relative"},
                            {"StatValue", 1},    {"StatValue_lv2", 2.5}, {"StatValue_lv4", "3"},
                            {"GemmedStatType", "Nonsense"},              {"CostType", "Special"},
                            {"PID", 7},          {"SortPriority", "15"}};
  const ArtifactProtoData artifact(record);
  EXPECT_EQ(artifact.GetCost(1), 2000);  // prices are taken as their absolute value
  EXPECT_EQ(artifact.GetCost(2), 4000);
  EXPECT_EQ(artifact.GetCost(3), 10000);  // absent level prices keep the default
  EXPECT_EQ(artifact.GetCost(0), 0);
  EXPECT_EQ(artifact.GetCost(6), 0);
  EXPECT_DOUBLE_EQ(artifact.GetStatValue(1), 1.0);
  EXPECT_DOUBLE_EQ(artifact.GetStatValue(2), 2.5);
  EXPECT_DOUBLE_EQ(artifact.GetStatValue(4), 0.0);  // text is no number
  // A stat name that is not known falls back to Total instead of rejecting the record.
  EXPECT_EQ(artifact._gemmedStatType, StatType::Total);
  EXPECT_EQ(artifact._costType, CostType::Special);
  // Unlike a stat value, a sort priority given as text is parsed.
  EXPECT_EQ(artifact._sortPriority, 15);
  // The record's PID of 7 does not end up here.
  EXPECT_EQ(artifact._progressionID, -1);

  const ArtifactProtoData again(artifact.ToDict());
  EXPECT_EQ(again.ToJson(), artifact.ToJson());
  // The keys keep the order in which they were written: sorted by name, Cost would come before
  // Title.
  EXPECT_EQ(artifact.ToDict().begin().key(), "Title");
}

TEST_F(Artifacts, LevelsRiseOneAPurchaseAndTheTopLevelIsNotForSale) {
  artifacts[4]["Cost"] = 100;
  artifacts[4]["Cost_lv5"] = 900;
  PlayerStats& player = StartProfile(20000);
  // Levels 2 to 4 have no price of their own here and cost the default 10000.
  const int prices[] = {100, 10000, 10000, 10000, 900};
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(level);
    // Refilled for each level, because the five prices add up to 31000. Without this, 9900 coins
    // would be left after level 2 and level 3 could not be bought.
    player.coinCount = 20000;
    EXPECT_TRUE(PickupInventory::CanAffordArtifact(player, 4));
    PickupInventory::PurchaseArtifact(player, 4);
    EXPECT_EQ(player.GetArtifactLevel(4), level);
    EXPECT_EQ(player.coinCount, 20000 - prices[level - 1]);
    EXPECT_EQ(stats.set["ModifierLevelLuck"], static_cast<float>(level - 1));
  }
  EXPECT_TRUE(PickupInventory::IsArtifactMaxedOut(player, 4));
  EXPECT_EQ(stats.set["ModifiersMaxed"], 1.0f);
  // At the top level the price reads 0, which does not mean free: the artifact cannot be afforded
  // and a further purchase changes nothing.
  EXPECT_EQ(PickupInventory::GetCostForLevel(player, *ArtifactStore::GetArtifactProtoData(4)), 0);
  EXPECT_FALSE(PickupInventory::CanAffordArtifact(player, 4));
  const int coins = player.coinCount;
  PickupInventory::PurchaseArtifact(player, 4);
  EXPECT_EQ(player.GetArtifactLevel(4), 5);
  EXPECT_EQ(player.coinCount, coins);
}

TEST_F(Artifacts, PurchasesAreRefusedWithoutFundsOrForUnknownArtifacts) {
  artifacts[0]["CostType"] = "Special";
  artifacts[0]["Cost"] = 3;
  PlayerStats& player = StartProfile(100000, 2);
  // Gem-priced: plenty of coins do not help.
  EXPECT_FALSE(PickupInventory::CanAffordArtifact(player, 0));
  PickupInventory::PurchaseArtifact(player, 0);
  EXPECT_EQ(player.GetArtifactLevel(0), 0);
  // Holding exactly the price is enough: 3 gems pay for the artifact and leave 0, with the coins
  // untouched.
  player.specialCurrencyCount = 3;
  PickupInventory::PurchaseArtifact(player, 0);
  EXPECT_EQ(player.GetArtifactLevel(0), 1);
  EXPECT_EQ(player.specialCurrencyCount, 0);
  EXPECT_EQ(player.coinCount, 100000);
  EXPECT_EQ(stats.set["UnlockArtifacts"], 1.0f);

  // Ids on both sides of the catalogue get a plain refusal, and being unknown does not count as
  // being maxed out.
  for (int id : {-1, 99}) {
    PickupInventory::PurchaseArtifact(player, id);
    EXPECT_FALSE(PickupInventory::CanAffordArtifact(player, id));
    EXPECT_FALSE(PickupInventory::IsArtifactMaxedOut(player, id));
  }
  EXPECT_EQ(player.coinCount, 100000);
}

TEST_F(Artifacts, GemmingNeedsABoughtArtifactAndOneGemAndHoldsUntilTheRunEnds) {
  PlayerStats& player = StartProfile(100000, 1);
  EXPECT_FALSE(PickupInventory::CanAffordArtifactGem(player, 2));  // not bought
  PickupInventory::GemArtifact(player, 2);
  EXPECT_TRUE(player.artifactsGemmed.empty());
  PickupInventory::PurchaseArtifact(player, 2);
  PickupInventory::GemArtifact(player, 2);
  // The repeat must leave no second entry and no second EmbueModifier count. The artifact is
  // already gemmed, and the only gem is gone.
  PickupInventory::GemArtifact(player, 2);
  EXPECT_EQ(player.artifactsGemmed, std::vector<int>{2});
  EXPECT_EQ(player.specialCurrencyCount, 0);
  EXPECT_EQ(stats.Added("EmbueModifier"), 1.0f);
  PickupInventory::UnGemAllArtifacts(player);
  EXPECT_TRUE(player.artifactsGemmed.empty());
}

struct StatCase {
  const char* name;
  std::vector<std::pair<std::string, double>> byId;  // value type and level-1 value, by artifact id
  double expected;
};

// Each artifact works on the result of the one before it, starting from 10. Percent adds its share
// of that starting 10, so two halves give 10 + 5 + 5 = 20 and not 22.5. Absolute throws away what
// came before: after 20, a later half gives 25, while a half placed before it is lost.
TEST_F(Artifacts, StatValuesFollowTheArtifactsInIdOrder) {
  const StatCase cases[] = {
      {"percent of the default", {{"Percent", 0.5}}, 15.0},
      {"relative", {{"Relative", 4}}, 14.0},
      {"percent then absolute", {{"Percent", 0.5}, {"Absolute", 20}}, 20.0},
      {"absolute then percent", {{"Absolute", 20}, {"Percent", 0.5}}, 25.0},
      {"percents scale the default, not the running value", {{"Percent", 0.5}, {"Percent", 0.5}}, 20.0},
      {"copy changes nothing", {{"CopyStatValue", 7}}, 10.0},
  };
  for (const StatCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each row a fresh fixture. The framework calls SetUp before the body and TearDown after
    // it, so this order keeps the calls paired.
    TearDown();
    SetUp();
    artifacts = engine::Json::array();
    for (std::size_t id = 0; id < c.byId.size(); ++id) {
      // The id equals the position in the list, which lets the purchase loop below use the same
      // index.
      artifacts.push_back(ArtifactRecord(static_cast<int>(id), "ShieldDuration", c.byId[id].first, {c.byId[id].second}));
    }
    PlayerStats& player = StartProfile();
    for (std::size_t id = 0; id < c.byId.size(); ++id) PickupInventory::PurchaseArtifact(player, static_cast<int>(id));
    EXPECT_DOUBLE_EQ(Profile().GetStatValue(StatType::ShieldDuration, 10.0), c.expected);
  }
}

TEST_F(Artifacts, AGemmedArtifactChangesItsSecondValueForTheRun) {
  artifacts[2]["GemmedStatType"] = "BoostDistance";
  artifacts[2]["GemmedValueType"] = "Percent";
  artifacts[2]["GemmedValue"] = 0.25;
  PlayerStats& player = StartProfile(100000, 1);
  PickupInventory::PurchaseArtifact(player, 2);
  // Buying switches on the first value only, so the boost distance is still at its base of 250.
  EXPECT_FLOAT_EQ(Profile().GetMagnetDuration(), 11.0f);
  EXPECT_FLOAT_EQ(Profile().GetBoostDistance(), 250.0f);
  PickupInventory::GemArtifact(player, 2);
  // A quarter of 250 is 62.5, which gives 312.5 until the gems are cleared.
  EXPECT_FLOAT_EQ(Profile().GetBoostDistance(), 312.5f);
  PickupInventory::UnGemAllArtifacts(player);
  EXPECT_FLOAT_EQ(Profile().GetBoostDistance(), 250.0f);
}

}  // namespace
