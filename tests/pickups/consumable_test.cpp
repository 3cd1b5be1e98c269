/*
 * Exercises the consumables from record to use: reading and writing their data, pricing, buying,
 * counting and activating them, and loading the catalogue they come from. Apart from the first
 * test, which works on a bare object, the tests run on the shared fixture. They edit its JSON
 * records in memory first and then call StartProfile, which writes the catalogues out and creates
 * the profile. After that, items are looked up by id through ConsumableStore and the player's
 * holdings change through PickupInventory.
 */
#include "pickups/base_consumable.h"
#include "pickups/pickup_inventory.h"
#include "pickups_fixture.h"

namespace {

using Consumables = PickupsTest;

TEST(ConsumableRecord, ReadsNumbersFromTextAndWritesThemAsText) {
  HeadStartConsumable consumable;
  // Numbers arrive as strings here. The unknown cost type falls back to Coin and the unreadable
  // sort priority becomes 0, so one bad field does not spoil the rest of the record.
  consumable.SetDataFromDictionary(engine::Json{{"Title", "Head Start"}, {"Cost", "2500"}, {"CostType", "Bogus"},
                                                {"Value", "1000.5"}, {"PID", "0"}, {"SortPriority", "x"}});
  EXPECT_EQ(consumable.Type, "HeadStartConsumable");
  EXPECT_EQ(consumable.Cost, 2500);
  EXPECT_EQ(consumable.CostType, CostType::Coin);
  EXPECT_FLOAT_EQ(consumable.Value, 1000.5f);
  EXPECT_EQ(consumable.SortPriority, 0);
  const engine::Json dict = consumable.ToDict();
  EXPECT_EQ(dict["Cost"], "2500");
  EXPECT_EQ(dict["Value"], "1000.5");
  HeadStartConsumable again;
  // The written form must be readable again, so a record that goes out and back in has to give the
  // same JSON.
  again.SetDataFromDictionary(dict);
  EXPECT_EQ(again.ToJson(), consumable.ToJson());
}

TEST_F(Consumables, HeadStartsAndTicketsTakeTheDiscountOthersDoNot) {
  PlayerStats& player = StartProfile();
  struct Case {
    int pid;
    int undiscounted;
    int discounted;  // with the discount artifact at level 2 (factor 0.8)
  };
  // Ids 0 and 1 are head starts and 4 is a fast travel ticket, so their prices drop, for example
  // 2500 x 0.8 = 2000. Ids 2 and 5 are other types and keep their price.
  const Case cases[] = {{0, 2500, 2000}, {1, 5000, 4000}, {4, 7500, 6000}, {2, 3000, 3000}, {5, 1000, 1000}};
  for (const Case& c : cases) {
    EXPECT_EQ(ConsumableStore::ConsumableFromID(c.pid)->GetFinalCost(), c.undiscounted) << c.pid;
  }
  // Levels are indexed by artifact id. Artifact 1 is the head start discount, and its second value
  // is -0.2, which gives the factor 0.8.
  player.artifactLevels[1] = 2;
  for (const Case& c : cases) {
    EXPECT_EQ(ConsumableStore::ConsumableFromID(c.pid)->GetFinalCost(), c.discounted) << c.pid;
  }
  // Exactly the discounted price, so the first purchase empties the purse. The second one must
  // then change nothing, neither the count nor the coins.
  player.coinCount = 2000;
  PickupInventory::PurchaseConsumable(player, 0);
  EXPECT_EQ(PickupInventory::GetConsumableCount(player, 0), 1);
  EXPECT_EQ(player.coinCount, 0);
  PickupInventory::PurchaseConsumable(player, 0);
  EXPECT_EQ(PickupInventory::GetConsumableCount(player, 0), 1);
}

TEST_F(Consumables, CountsAreBoundsCheckedAndPopStopsAtZero) {
  PlayerStats& player = StartProfile();
  // Ten slots for nine records: the slots are indexed by id, the highest id is 9, and id 6 has a
  // slot although the fixture defines no consumable for it.
  EXPECT_EQ(player.consumablesPurchasedQuantity.size(), 10u);
  PickupInventory::EarnConsumable(player, 3, 2);
  EXPECT_TRUE(PickupInventory::PopConsumable(player, 3));
  EXPECT_TRUE(PickupInventory::PopConsumable(player, 3));
  EXPECT_FALSE(PickupInventory::PopConsumable(player, 3));
  EXPECT_EQ(PickupInventory::GetConsumableCount(player, 3), 0);
  // One below the first slot, one past the last, and one far outside. Reads report nothing owned,
  // and the two writing calls must neither crash nor grow the table.
  for (int pid : {-1, 10, 1000}) {
    EXPECT_FALSE(PickupInventory::PopConsumable(player, pid));
    EXPECT_EQ(PickupInventory::GetConsumableCount(player, pid), 0);
    EXPECT_FALSE(PickupInventory::CanAffordConsumable(player, pid));
    PickupInventory::EarnConsumable(player, pid, 1);
    PickupInventory::PurchaseConsumable(player, pid);
  }
  EXPECT_EQ(player.consumablesPurchasedQuantity.size(), 10u);
  // The second grant would overflow an int, so the count has to stay at INT_MAX, which also counts
  // as maxed out.
  PickupInventory::EarnConsumable(player, 3, INT_MAX);
  PickupInventory::EarnConsumable(player, 3, INT_MAX);
  EXPECT_EQ(PickupInventory::GetConsumableCount(player, 3), INT_MAX);
  EXPECT_TRUE(PickupInventory::IsConsumableMaxedOut(player, 3));
}

TEST_F(Consumables, AMissingOrBrokenCatalogueLoadsNothing) {
  // SetUp fills the JSON members but writes no catalogue, so at this point there is no file to
  // load.
  EXPECT_FALSE(ConsumableStore::LoadFile());
  // In turn: text that does not parse, a data member that is not a list, and a top level that is a
  // list instead of an object.
  for (const char* text : {"not json", "{\"data\": 3}", "[1, 2]"}) {
    WriteResource("Consumables", text);
    EXPECT_FALSE(ConsumableStore::LoadFile()) << text;
    EXPECT_TRUE(ConsumableStore::consumablesList().empty()) << text;
  }
  // The same store must still load a good file after the failures above, so a failed load leaves
  // nothing behind that blocks a retry.
  WriteResource("Consumables", engine::WriteJson(engine::Json{{"data", consumables}}));
  EXPECT_TRUE(ConsumableStore::LoadFile());
  EXPECT_EQ(ConsumableStore::consumablesList().size(), 9u);
}

TEST_F(Consumables, AnUnknownTypeBecomesAPlainConsumable) {
  // Id 6 is the gap in the fixture's list, so the new record replaces no other. It has to be added
  // before StartProfile writes the file.
  consumables.push_back(ConsumableRecord(6, "Mystery", 10));
  StartProfile();
  const auto mystery = ConsumableStore::ConsumableFromID(6);
  ASSERT_TRUE(mystery);
  EXPECT_EQ(mystery->Type, "Mystery");
  // typeid on the dereferenced pointer gives the dynamic type, so this would fail for a derived
  // class too.
  EXPECT_EQ(typeid(*mystery), typeid(BaseConsumable));
}

TEST_F(Consumables, HeadStartsCountAsMegaOnlyBeyondAThousandMetres) {
  StartProfile();
  const struct {
    // The limit itself still counts as a plain head start; 1000.5 is just past it.
    float value;
    const char* stat;
  } cases[] = {{1000.0f, "UseConsumableHeadStart"}, {1000.5f, "UseConsumableMegaHeadStart"}};
  for (const auto& c : cases) {
    HeadStartConsumable headStart;
    headStart.Value = c.value;
    // The statistics add up over the whole test, so they are emptied to keep one case from
    // counting in the next.
    stats.added.clear();
    headStart.Activate();
    EXPECT_EQ(stats.Added(c.stat), 1.0f) << c.value;
    EXPECT_FLOAT_EQ(host.boostDistance, c.value);
    EXPECT_TRUE(host.superBoost);
  }
}

}  // namespace

namespace {

TEST_F(Consumables, HugeCatalogueValuesSaturateInsteadOfWrapping) {
  // Records 0 to 5 sit at the index equal to their id, so these two lines change consumables 2 and
  // 0. Both values are still strings, and 3000000000 does not fit an int.
  consumables[2]["Value"] = "3000000000";
  consumables[0]["Cost"] = "2000000000";
  artifacts[1]["StatValue"] = 0.5;  // a "discount" that raises prices
  PlayerStats& player = StartProfile();
  player.artifactLevels[1] = 1;
  // 2000000000 x 1.5 is 3000000000, above the int limit of 2147483647, so the price stops at the
  // limit instead of turning negative.
  EXPECT_EQ(ConsumableStore::ConsumableFromID(0)->GetFinalCost(), INT_MAX);
  Profile().AdditionalScoreMultiplier = 7;
  ConsumableStore::ConsumableFromID(2)->Activate();
  EXPECT_EQ(Profile().AdditionalScoreMultiplier, INT_MAX);
  // Taking 10 from a balance only 5 above the minimum would wrap round to a huge fortune, so the
  // balance stops at INT_MIN.
  player.coinCount = INT_MIN + 5;
  PickupInventory::Pay(player, CostType::Coin, 10);
  EXPECT_EQ(player.coinCount, INT_MIN);
}

}  // namespace
