/*
 * Gives the pickup tests a complete small world: a fake run, a statistics recorder, sample
 * catalogues and a temporary folder for data and saves. SetUp clears the global stores, points the
 * engine at the temporary folder, registers the fakes and builds the catalogues as JSON in memory.
 * Nothing is written until a test calls StartProfile, so a test can change records first and have
 * the real loaders read them. The code under test then calls the registered fakes, whose public
 * fields both steer it and record what it asked for. TearDown undoes all of this, because the
 * stores, folders and registrations are shared by the whole process.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/json.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "pickups/artifact_store.h"
#include "pickups/bonus_buttons.h"
#include "pickups/consumable_store.h"
#include "pickups/pickup_catalogues.h"
#include "pickups/pickup_stats.h"
#include "pickups/power_host.h"
#include "pickups/power_store.h"
#include "profile/game_profile.h"
#include "common/safe_math.h"
#include "profile/profile_storage.h"
#include "profile/save_load.h"
#include "profile/settings.h"

// SetUp stores this in the settings before a test can create a profile, so each test works with
// the same known value.
inline constexpr const char* kSuiteSalt = "PickupsSuiteSaltValue";

// The run as the powers see it: plain state the tests set, and a record of what was asked.
class FakeHost : public PowerHost {
 public:
  bool HasRunner() const override { return hasRunner; }
  bool IsPaused() const override { return paused; }
  bool IsDying() const override { return dying; }
  bool IsDead() const override { return dead; }
  bool IsFalling() const override { return falling; }
  // True during the dismount as well, unlike IsOnBalloon below, so code can treat the two phases
  // differently.
  bool IsOnBalloonOrLeavingIt() const override { return onBalloon || leavingBalloon; }
  bool IsOnBalloon() const override { return onBalloon; }
  bool IsOnTransitionTunnel() const override { return inTunnel; }
  bool IsTutorialRun() const override { return tutorial; }
  float DistanceTraveled() const override { return distance; }
  bool HasBoost() const override { return boost; }
  bool HasSuperBoost() const override { return superBoost; }
  bool HasVacuum() const override { return vacuum; }
  bool HasPoof() const override { return poof; }
  bool HasShield() const override { return shield; }
  float ModifiedMaxRunVelocity() const override { return maxVelocity; }
  // Effects started here do not run out by themselves. A test clears the flag to play the moment
  // when the boost ends, and the power has to notice it.
  void StartBoost(float d) override {
    boost = true;
    boostDistance = d;
  }
  void SetSuperBoost(bool on) override { superBoost = on; }
  void StartVacuum(float s) override {
    vacuum = true;
    vacuumSeconds = s;
  }
  void StartPoof(float s) override {
    poof = true;
    poofSeconds = s;
  }
  void StartShield() override { shield = true; }
  void SetShieldDuration(float s) override { shieldSeconds = s; }
  void StartNoStumble() override { noStumble = true; }
  void StartFastTravel(int env) override { fastTravelTo = env; }
  // The requested duration is ignored and time simply runs at half speed until UnHypnotize, so 15
  // real seconds are 7.5 seconds of game time. Ending it on time is left to the code under test.
  void Hypnotize(float) override { timeScale = 0.5f; }
  void UnHypnotize() override {
    timeScale = 1.0f;
    // Counted, not just flagged, so a test can tell one ending from two.
    ++unhypnotized;
  }
  float TimeScale() const override { return timeScale; }
  void SetPowerUsed(float s) override { powerUsedSeconds = s; }
  void StartWandSweep(float reach) override { wandReach = reach; }
  void AddCoinsToScore(int count) override {
    // Amounts below 1 are ignored. The multiplier is applied here and not by the caller: 7 coins
    // at a multiplier of 3 are recorded as 21.
    if (count >= 1) coins += count * coinMultiplier;
  }
  void AddGemsToScore(int count) override { gems += count; }
  void AddScore(int points) override {
    // Widened before the multiplication, so large points times a large multiplier do not overflow
    // int.
    if (points >= 1) score += static_cast<long long>(points) * scoreMultiplier;
  }
  void RaiseScoreMultiplier(int amount) override { scoreMultiplier = SafeMath::SaturatingAdd(scoreMultiplier, amount); }
  float CoinCountForBonus() const override { return meter; }
  int CoinCountForBonusThreshold() const override { return threshold; }
  void AnimateCoinMeter(float s) override { meterDrainSeconds = s; }
  void ResetCoinCountForBonus() override {
    meter = 0;
    // Emptying the meter and counting it are separate, since an empty meter alone would not show a
    // repeated reset.
    ++meterResets;
  }
  void ShowPowerReady() override { ++powerReadyShown; }
  void FadePowerGlow() override { ++glowFaded; }
  void SetUpUpgradeData() override { ++upgradeDataRefreshed; }
  void MarkTutorialPowerUsed() override { ++tutorialPowerMarks; }
  // Required by the interface but not recorded, so a test cannot tell whether it was called.
  void HideAbilityTutorialPrompt() override {}
  void EndBarTutorial() override { ++barTutorialsEnded; }
  void PlaySound(std::string_view clip) override { sounds.emplace_back(clip); }
  void PlayEffect(std::string_view effect) override { effects.emplace_back(effect); }

  // The defaults describe a healthy runner on open ground with a full meter (100 of 100), so a
  // test sets only what differs.
  bool hasRunner = true, paused = false, dying = false, dead = false, falling = false;
  bool onBalloon = false, leavingBalloon = false, inTunnel = false, tutorial = false;
  bool boost = false, superBoost = false, vacuum = false, poof = false, shield = false, noStumble = false;
  float distance = 0, maxVelocity = 25, meter = 100, timeScale = 1;
  int threshold = 100, coinMultiplier = 1, scoreMultiplier = 10;
  float boostDistance = 0, vacuumSeconds = 0, poofSeconds = 0, shieldSeconds = 0, powerUsedSeconds = 0;
  float meterDrainSeconds = 0, wandReach = 0;
  // The -1 means that no fast travel was requested, which keeps it apart from environment 0.
  int fastTravelTo = -1, unhypnotized = 0, coins = 0, gems = 0, meterResets = 0, powerReadyShown = 0, glowFaded = 0;
  int upgradeDataRefreshed = 0, tutorialPowerMarks = 0, barTutorialsEnded = 0;
  long long score = 0;
  std::vector<std::string> sounds, effects;
};

class FakeStats : public PickupStatSink {
 public:
  // Amounts add up per name, starting from zero on first use, whereas SetGenericStat keeps only
  // the last value. The two maps are separate, so a test also sees which of the calls was made.
  void AddToGenericStat(PickupStat stat, float amount) override { added[std::string(PickupStatName(stat))] += amount; }
  void SetGenericStat(PickupStat stat, float value) override { set[std::string(PickupStatName(stat))] = value; }
  float Added(std::string_view name) const {
    // Looks the name up without inserting it, so asking for a statistic that was not reported
    // gives 0 and leaves the map unchanged.
    const auto it = added.find(std::string(name));
    return it == added.end() ? 0.0f : it->second;
  }
  std::map<std::string, float> added, set;
};

// A record of one power for fixture catalogues.
inline engine::Json PowerRecord(int pid, std::string type, double value, int cost = 1000, std::string costType = "Coin") {
  // Numbers are stored as JSON numbers here, unlike in ConsumableRecord, where they are strings.
  return engine::Json{{"Type", type}, {"PID", pid}, {"Value", value}, {"Cost", cost}, {"CostType", costType}};
}

inline engine::Json ArtifactRecord(int pid, std::string statType, std::string valueType, std::vector<double> values) {
  engine::Json record{{"Title", "Artifact " + std::to_string(pid)}, {"StatType", statType}, {"StatValueType", valueType},
                      {"PID", pid}};
  // One key per artifact level, the first without a suffix. The value at index 1 therefore belongs
  // to level 2.
  const char* keys[] = {"StatValue", "StatValue_lv2", "StatValue_lv3", "StatValue_lv4", "StatValue_lv5"};
  // Fewer than five values leave the higher levels out of the record, and values beyond the fifth
  // are ignored.
  for (std::size_t i = 0; i < values.size() && i < 5; ++i) record[keys[i]] = values[i];
  return record;
}

inline engine::Json ConsumableRecord(int pid, std::string type, int cost, std::string value = "1") {
  // Cost, value and id are written as text, so loading these records also exercises the conversion
  // from strings.
  return engine::Json{{"Type", type},           {"Title", type + " " + std::to_string(pid)}, {"Cost", std::to_string(cost)},
                      {"CostType", "Coin"},     {"Value", value},
                      {"PID", std::to_string(pid)}};
}

// A temporary data folder and resource root with the suite's own catalogues, a fresh profile,
// the fake run registered and the statistics recorded.
class PickupsTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The stores are global, so whatever an earlier test left in them must go before anything new
    // is set up.
    GameProfile::ResetForTests();
    PowerStore::ResetForTests();
    ArtifactStore::ResetForTests();
    ConsumableStore::ResetForTests();
    Settings::ResetForTests();
    // Random parts in the name keep test processes that run at the same time out of each other's
    // folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("ambertrail_pickups_" + std::to_string(std::random_device{}()) + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_ / "data" / "QIXGameData");
    std::filesystem::create_directories(folder_ / "save");
    // The old path has to be read before it is replaced, since TearDown puts it back; the same
    // goes for the resource roots below.
    savedDataFolder_ = engine::DataFolder::Path();
    engine::DataFolder::SetPath(folder_ / "save");
    savedRoots_ = engine::Resources::Shared().Roots();
    engine::Resources::Shared().SetRoots({folder_ / "data"});
    // Must come after Settings::ResetForTests above, which would otherwise clear it again.
    Settings::SetString(ProfileStorage::kSaltSettingKey, kSuiteSalt);
    PowerHost::Register(&host);
    PickupStats::Register(&stats);
    // Each power's id equals its index in this list, so a test can change power n through
    // powers[n].
    powers = engine::Json::array({PowerRecord(0, "InstaScoreBonus", 0), PowerRecord(1, "InstaShieldPower", 5),
                                  PowerRecord(2, "InstaPoofPower", 10, 0), PowerRecord(3, "InstaBoostPower", 5),
                                  PowerRecord(4, "InstaHypnosis", 15), PowerRecord(5, "InstaMagnetPower", 5),
                                  PowerRecord(6, "InstaCoinBonus", 7.9), PowerRecord(7, "InstaGemBonus", 0, 25, "Special"),
                                  PowerRecord(8, "InstaMagicWandPower", 0, 20, "Special")});
    // Five values per artifact, one per level. At level 3, artifact 2 adds 0.3, which lengthens a
    // power of 10 s to 13 s.
    artifacts = engine::Json::array(
        {ArtifactRecord(0, "DoubleCoinsDistance", "Absolute", {3000, 2500, 2000, 1500, 1000}),
         ArtifactRecord(1, "HeadStartDiscount", "Relative", {-0.1, -0.2, -0.3, -0.4, -0.5}),
         ArtifactRecord(2, "GeneralPowerDuration", "Percent", {0.1, 0.2, 0.3, 0.4, 0.5}),
         ArtifactRecord(3, "CoinMeterFillRate", "Percent", {0.1, 0.2, 0.3, 0.4, 0.5}),
         ArtifactRecord(4, "LuckIncrease", "Percent", {0.1, 0.2, 0.3, 0.4, 0.5})});
    // Id 6 is left out, so index and id agree only for the first six records; id 7 sits at index
    // 6. Tests use the gap for an unknown type.
    consumables = engine::Json::array(
        {ConsumableRecord(0, "HeadStartConsumable", 2500, "1000"), ConsumableRecord(1, "HeadStartConsumable", 5000, "3000"),
         ConsumableRecord(2, "ExtraMultiplierConsumable", 3000, "5"), ConsumableRecord(3, "NoStumbleConsumable", 1500),
         ConsumableRecord(4, "FastTravelConsumable", 7500, "2000"), ConsumableRecord(5, "ThirdEyeConsumable", 1000),
         ConsumableRecord(7, "FastTravelConsumable", 7500, "2000"), ConsumableRecord(8, "FastTravelConsumable", 7500, "2000"),
         ConsumableRecord(9, "FastTravelConsumable", 7500, "2000")});
  }

  void TearDown() override {
    // The bar goes first, while the fake host and the profile it was created alongside are still
    // in place.
    bar_.reset();
    PowerHost::Register(nullptr);
    PickupStats::Register(nullptr);
    GameProfile::ResetForTests();
    PowerStore::ResetForTests();
    ArtifactStore::ResetForTests();
    ConsumableStore::ResetForTests();
    Settings::ResetForTests();
    engine::Resources::Shared().SetRoots(savedRoots_);
    engine::DataFolder::SetPath(savedDataFolder_);
    // The error code overload does not throw, so a file that cannot be deleted does not fail a
    // test that has otherwise passed.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  void WriteResource(const std::string& name, const std::string& text) {
    // A failed write ends only this function, as a fatal assertion returns from the function it
    // stands in. The calling test is marked as failed but runs on.
    ASSERT_TRUE(engine::Files::WriteAtomic(folder_ / "data" / "QIXGameData" / (name + ".json"), text));
  }
  void WriteCatalogues() {
    // Powers and artifacts go through SaveLoad, while the consumables are plain JSON under a data
    // key. The loaders expect this difference.
    WriteResource("Powers", engine::WriteJson(SaveLoad::Save(powers)));
    WriteResource("Artifacts", engine::WriteJson(SaveLoad::Save(artifacts)));
    WriteResource("Consumables", engine::WriteJson(engine::Json{{"data", consumables}}));
  }

  // Writes the catalogues and starts the profile on them; the player starts with `coins`.
  PlayerStats& StartProfile(int coins = 100000, int gems = 10) {
    // The files must be on disk before the catalogues are registered and the profile is created,
    // so changes to the JSON members belong before this call.
    WriteCatalogues();
    PickupCatalogues::Register();
    GameProfile& profile = GameProfile::Create();
    PlayerStats& player = profile.Player();
    // Set directly on the player, so the starting balance does not depend on what a new profile is
    // given.
    player.coinCount = coins;
    player.specialCurrencyCount = gems;
    return player;
  }
  // Dereferences the shared instance, so a test has to call StartProfile first.
  GameProfile& Profile() { return *GameProfile::SharedInstance(); }
  void SetCharacterPower(int powerId) {
    // Set on all characters, so it makes no difference which one is currently selected.
    for (CharacterStats& character : Profile().Characters) character.powerID = powerId;
  }
  BonusButtons& Bar(BonusButtonsView* view = nullptr) {
    // The new bar is fully built before the assignment destroys the old one, so for a moment both
    // exist. References from an earlier call are invalid afterwards.
    bar_ = std::make_unique<BonusButtons>(view);
    return *bar_;
  }

  // Registered by address in SetUp. As members they live until after TearDown, which removes both
  // registrations.
  FakeHost host;
  FakeStats stats;
  engine::Json powers, artifacts, consumables;
  std::filesystem::path folder_;

 private:
  std::vector<std::filesystem::path> savedRoots_;
  std::filesystem::path savedDataFolder_;
  std::unique_ptr<BonusButtons> bar_;
};
