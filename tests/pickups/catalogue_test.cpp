/*
 * Checks the power, artifact and consumable catalogues at two levels. One group reads the shipped
 * files and makes sure that their ids, types and prices fit what the bar and the profile expect.
 * The other writes small catalogues through the fixture and checks loading: signatures, missing
 * files, odd shapes and unknown records. Further tests cover the parsing of a single power, the
 * arithmetic of buffs, buying and equipping, and the path from pickup statistics to the objectives
 * hub.
 */
#include <set>

#include "pickups/base_power.h"
#include "pickups/pickup_inventory.h"
#include "pickups/powers.h"
#include "pickups_fixture.h"

namespace {

using Catalogues = PickupsTest;

// The folder comes from a build macro, so the result does not depend on the directory the tests
// are started from.
std::filesystem::path ShippedData() { return std::filesystem::path(AMBERTRAIL_DATA_DIR) / "QIXGameData"; }

// Uses EXPECT because the fatal ASSERT macros need a function returning void. A missing file is
// read as empty text, fails the parse as well, and comes back as a null value, with the file name
// in both messages.
engine::Json ReadShipped(const char* name) {
  const auto text = engine::Files::Read(ShippedData() / name);
  EXPECT_TRUE(text) << name;
  auto json = engine::ParseJson(text.value_or(""));
  EXPECT_TRUE(json) << name;
  return json.value_or(engine::Json());
}

TEST(ShippedCatalogues, EverySignedFilePassesTheCheckWithTheConfiguredSalt) {
  // The salt comes from the settings files the game itself reads.
  engine::DataFolder::SetPath(engine::DataFolder::DefaultPath());
  // The data folder is set first, so that settings read after this reset come from the default
  // folder and not from one left behind by an earlier test.
  Settings::ResetForTests();
  ASSERT_FALSE(ProfileStorage::SaveSalt().empty())
      << "the setting \"" << ProfileStorage::kSaltSettingKey << "\" is not shipped, so no signed file can verify";
  for (const char* name : {"Powers.json", "Artifacts.json"}) {
    EXPECT_TRUE(SaveLoad::Load(ReadShipped(name))) << name;
  }
}

// The shipped payloads, signed again with the suite's salt, as the stores see them.
class ShippedContent : public PickupsTest {
 public:
  // The lists are replaced after the base set-up, so its own entries cannot overwrite them. Only
  // the data part is taken, because the shipped hash belongs to another salt.
  void SetUp() override {
    PickupsTest::SetUp();
    powers = ReadShipped("Powers.json")["data"];
    artifacts = ReadShipped("Artifacts.json")["data"];
    consumables = ReadShipped("Consumables.json")["data"];
  }
};

TEST_F(ShippedContent, NinePowersWithDenseIdsTheStarterAndTheBoost) {
  PlayerStats& player = StartProfile();
  ASSERT_EQ(PowerStore::Powers().size(), 9u);
  std::set<std::string> types;
  // Looking up 0 to 8 one by one proves that the ids have no gaps, and nine different types in the
  // set prove that none is used twice.
  for (int id = 0; id < 9; ++id) {
    const auto power = PowerStore::PowerFromID(id);
    ASSERT_TRUE(power) << id;
    types.insert(power->Type);
    EXPECT_GT(power->fillRateMultiplier, 0.0f) << id;
  }
  EXPECT_EQ(types.size(), 9u);
  EXPECT_EQ(PowerStore::PowerFromID(3)->Type, "InstaBoostPower");
  EXPECT_EQ(PowerStore::PowerFromID(5)->Type, "InstaMagnetPower");
  // Nothing has been bought at this point: power 2 is owned and equipped from the start.
  EXPECT_TRUE(player.IsPowerPurchased(2));
  EXPECT_EQ(Profile().GetActiveCharacter().powerID, 2);
  EXPECT_FALSE(PickupInventory::CanAffordPower(player, 2));  // already owned
  EXPECT_FALSE(PickupInventory::CanAffordPower(player, 9));  // no such power
}

TEST_F(ShippedContent, TheFiveBarArtifactsChangeValuesTheGameReads) {
  StartProfile();
  // What the profile's getters read: an artifact on any other stat would change nothing.
  const std::set<StatType> read{StatType::MaxSpeed,          StatType::MinSpeed,          StatType::BoostDistance,
                                StatType::CoinMultiplier,    StatType::ScoreMultplier,    StatType::TemporaryScoreMultiplier,
                                StatType::ResurrectionDiscount, StatType::HeadStartDiscount, StatType::ShieldDuration,
                                StatType::DoubleCoinsDistance, StatType::TripleCoinsDistance, StatType::GemChance,
                                StatType::Acceleration,      StatType::CoinMeterFillRate, StatType::MegaCoinValue,
                                StatType::GeneralPowerDuration, StatType::CoinMeterFillCount, StatType::HeadStartIncrease};
  BonusButtons& bar = Bar();
  for (int id : {bar.DoubleCoinsID, bar.DiscountID, bar.PowerDurationID, bar.CoinMeterSpeedID, bar.LuckID}) {
    const ArtifactProtoData* artifact = ArtifactStore::GetArtifactProtoData(id);
    // Fatal, because the lines below read through the pointer.
    ASSERT_NE(artifact, nullptr) << id;
    EXPECT_TRUE(read.count(artifact->_statType)) << artifact->_title;
    EXPECT_TRUE(read.count(artifact->_gemmedStatType)) << artifact->_title;
    for (int level = 1; level <= 5; ++level) {
      EXPECT_GT(artifact->GetCost(level), 0) << artifact->_title << " level " << level;
      // A stat value written as text reads as 0.0, so this also catches a level whose number was
      // put in quotes.
      EXPECT_NE(artifact->GetStatValue(level), 0.0) << artifact->_title << " level " << level;
    }
  }
  EXPECT_EQ(ArtifactStore::Artifacts().size(), 5u);
}

TEST_F(ShippedContent, ConsumablesSitAtTheIdsTheBarAndTheTicketsUse) {
  PlayerStats& player = StartProfile();
  BonusButtons& bar = Bar();
  const std::pair<int, const char*> expected[] = {
      {bar.HeadStartID, "HeadStartConsumable"},       {bar.BigHeadStartID, "HeadStartConsumable"},
      {bar.BonusMultiplierID, "ExtraMultiplierConsumable"}, {bar.StumbleProofID, "NoStumbleConsumable"},
      {bar.ThirdEyeID, "ThirdEyeConsumable"}};
  for (const auto& [id, type] : expected) EXPECT_EQ(ConsumableStore::ConsumableFromID(id)->Type, type) << id;
  for (int env : {1, 2, 3, 4}) {
    const auto ticket = ConsumableStore::ConsumableFromID(ConsumableStore::FastTravelTicketFor(env));
    ASSERT_TRUE(ticket) << env;
    EXPECT_EQ(ticket->Type, "FastTravelConsumable");
  }
  // Both head starts share one type, so the value is what tells them apart: up to 1000 is the
  // small one, above that the big one.
  EXPECT_LE(ConsumableStore::ConsumableFromID(bar.HeadStartID)->Value, 1000.0f);
  EXPECT_GT(ConsumableStore::ConsumableFromID(bar.BigHeadStartID)->Value, 1000.0f);
  // Ticket ids go up to 9, so the player needs ten slots, 0 to 9.
  EXPECT_EQ(player.consumablesPurchasedQuantity.size(), 10u);
}

TEST_F(Catalogues, AnEditedCatalogueWithAStaleHashIsIgnored) {
  WriteCatalogues();
  // Loading the good files first shows that the signatures work, and it fills both registries so
  // that the failures below have something to empty.
  ASSERT_TRUE(PowerStore::LoadFile());
  ASSERT_TRUE(ArtifactStore::LoadFile());
  for (const char* name : {"Powers", "Artifacts"}) {
    engine::Json envelope = SaveLoad::Save(std::string(name) == "Powers" ? powers : artifacts);
    // The edit comes after Save has computed the hash, which leaves a well-formed file whose hash
    // no longer fits its data.
    envelope["data"][0]["Cost"] = 1;
    WriteResource(name, engine::WriteJson(envelope));
  }
  EXPECT_FALSE(PowerStore::LoadFile());
  // A file that fails the check clears what was loaded before, unlike a missing file, which leaves
  // the powers in place.
  EXPECT_TRUE(PowerStore::Powers().empty());
  EXPECT_FALSE(ArtifactStore::LoadFile());
  EXPECT_TRUE(ArtifactStore::Artifacts().empty());
  EXPECT_EQ(ArtifactStore::GetArtifactProtoData(0), nullptr);
}

TEST_F(Catalogues, AMissingPowerFileLeavesTheRegistryAsItWas) {
  WriteCatalogues();
  ASSERT_TRUE(PowerStore::LoadFile());
  std::filesystem::remove(folder_ / "data" / "QIXGameData" / "Powers.json");
  EXPECT_FALSE(PowerStore::LoadFile());
  EXPECT_EQ(PowerStore::Powers().size(), 9u);
}

TEST_F(Catalogues, ArtifactsMayAlsoComeAsAListInsideData) {
  // The artifact array may sit under the key list instead of being the data itself. The second
  // file is signed just as correctly but has neither shape, so it is its content that gets
  // refused.
  WriteResource("Artifacts", engine::WriteJson(SaveLoad::Save(engine::Json{{"list", artifacts}})));
  EXPECT_TRUE(ArtifactStore::LoadFile());
  EXPECT_EQ(ArtifactStore::Artifacts().size(), 5u);
  WriteResource("Artifacts", engine::WriteJson(SaveLoad::Save(engine::Json{{"other", 1}})));
  EXPECT_FALSE(ArtifactStore::LoadFile());
}

TEST_F(Catalogues, PowerRecordsOfUnknownTypesAreSkipped) {
  // One record has an unknown type and the next has no type at all. Both are dropped without
  // failing the file, so 9 powers remain and not 11.
  powers.push_back(PowerRecord(9, "InstaTeleport", 1));
  powers.push_back(engine::Json{{"PID", 10}});
  WriteCatalogues();
  EXPECT_TRUE(PowerStore::LoadFile());
  EXPECT_EQ(PowerStore::Powers().size(), 9u);
}

TEST(PowerRecord, ReadsEachKeyByItsRule) {
  InstaMagnetPower power;
  EXPECT_EQ(power.Title, "Instant Magnet");
  // The keys differ in how strict they are. Text is accepted for SortPriority but not for PID, a
  // fractional cost loses its fraction, an unknown cost type becomes Coin, and a title that is not
  // text leaves the old one in place.
  power.SetDataFromDictionary(engine::Json{{"PID", "5"}, {"Value", 12}, {"Cost", 99.9}, {"CostType", "Bogus"},
                                           {"SortPriority", "40"}, {"Title", 3}});
  EXPECT_EQ(power.PowerID, 0);  // only a JSON integer names a power
  EXPECT_DOUBLE_EQ(power.Duration, 12.0);
  EXPECT_EQ(power.Cost, 99);
  EXPECT_EQ(power.CostType, CostType::Coin);
  EXPECT_EQ(power.SortPriority, 40);
  EXPECT_FLOAT_EQ(power.fillRateMultiplier, 1.0f);
  EXPECT_EQ(power.Title, "Instant Magnet");
  // 4294967301 is 2 to the power of 32 plus 5, so the low 32 bits leave 5. The same object is read
  // into again, which shows that a later record replaces the earlier values.
  power.SetDataFromDictionary(engine::Json{{"PID", 4294967301LL}, {"CostType", "Special"}, {"fillRateMultiplier", "0.5"}});
  EXPECT_EQ(power.PowerID, 5);  // 64 bits truncated to 32
  EXPECT_EQ(power.CostType, CostType::Special);
  EXPECT_FLOAT_EQ(power.fillRateMultiplier, 0.5f);

  InstaMagnetPower again;
  again.SetDataFromDictionary(power.ToDict());
  EXPECT_EQ(again.ToJson(), power.ToJson());
}

TEST(PowerBuffs, ApplyByKindAndGoOnceTheirUsesRunOut) {
  EXPECT_DOUBLE_EQ(ApplyStatChange(10, StatValueType::Percent, 0.5), 15.0);
  EXPECT_DOUBLE_EQ(ApplyStatChange(10, StatValueType::Absolute, 3), 3.0);
  EXPECT_DOUBLE_EQ(ApplyStatChange(10, StatValueType::Relative, -2), 8.0);
  EXPECT_DOUBLE_EQ(ApplyStatChange(10, StatValueType::CopyStatValue, 7), 10.0);

  PlayerStats player(1);
  Buff spent;
  spent.itemID = 4;
  spent.usesLeft = -3;  // as an old save may carry it
  Buff live = spent;
  live.usesLeft = 2;
  player.buffs = {spent, live};
  // The search passes over the spent buff and returns a pointer into player.buffs. Such a pointer
  // must not be kept across ConsumePowerBuffUse, which removes entries.
  EXPECT_EQ(FindActivePowerBuff(player, 4), &player.buffs[1]);
  // One call does two things: it takes the live buff from 2 uses to 1 and drops the spent one with
  // -3. The next call takes 1 to 0, and the list is empty.
  ConsumePowerBuffUse(player, 4);
  ASSERT_EQ(player.buffs.size(), 1u);
  EXPECT_EQ(player.buffs[0].usesLeft, 1);
  ConsumePowerBuffUse(player, 4);
  EXPECT_TRUE(player.buffs.empty());
}

TEST_F(Catalogues, PowerPricesAndEquippingReachEveryCharacter) {
  PlayerStats& player = StartProfile(1500, 0);
  EXPECT_FALSE(PickupInventory::CanAffordPower(player, 8));  // gems
  EXPECT_FALSE(PickupInventory::SelectPower(8));
  // The first call on a power that is not owned buys it, here for 1000 of the 1500 coins. The
  // second call finds it owned and equips it on every character without charging again.
  EXPECT_TRUE(PickupInventory::SelectPower(5));  // bought
  EXPECT_EQ(player.coinCount, 500);
  EXPECT_TRUE(PickupInventory::SelectPower(5));  // equipped everywhere
  for (const CharacterStats& character : Profile().Characters) EXPECT_EQ(character.powerID, 5);
  // Buying an owned power again must leave the coins at 500.
  PickupInventory::PurchasePower(player, 5);
  EXPECT_EQ(player.coinCount, 500);
}

}  // namespace

#include "objectives/objectives_data_updater.h"
#include "pickups/pickup_objectives_link.h"

namespace {

TEST(PickupObjectives, EveryReportedStatisticReachesTheHub) {
  EXPECT_TRUE(PickupObjectivesLink::EveryStatIsKnown());
  // The hub's totals are global, so they are cleared first; otherwise counts from earlier tests
  // would add to the 2 expected below.
  ObjectivesDataUpdater::ResetForTests();
  // From here on, values reported to PickupStats arrive in the hub under the matching
  // ObjectiveType. Add and Set are both tried because they are separate ways in.
  PickupObjectivesLink::Register();
  PickupStats::Add(PickupStat::PowerupUsedMagnet, 2);
  PickupStats::Set(PickupStat::ModifiersMaxed, 3);
  EXPECT_EQ(ObjectivesDataUpdater::GetGenericStat(ObjectiveType::PowerupUsedMagnet), 2);
  EXPECT_EQ(ObjectivesDataUpdater::GetGenericStat(ObjectiveType::ModifiersMaxed), 3);
  // Detaches the link before the hub is cleared, so that pickup tests running later do not report
  // into it.
  PickupStats::Register(nullptr);
  ObjectivesDataUpdater::ResetForTests();
}

}  // namespace
