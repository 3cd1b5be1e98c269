/*
 * Runs saving and loading against real files: an envelope of hash and data, written as a primary
 * and an identical backup. A test takes a profile from Fresh, saves it or writes an edited payload
 * to disk, and then calls Restart to load it again. The checks look at the loaded values, the
 * bytes on disk, the unusable copies set aside and the log. Other tests cover failed writes, field
 * rules for odd input, the steps taken after an app update, and a load requested from inside a
 * load.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>

#include "profile/save_load.h"
#include "profile_fixture.h"
#include "support/log_capture.h"

namespace {

using engine::Json;

class SaveFileTest : public ProfileTest {
 protected:
  void RegisterHooks() override {
    // The highest id bounds the level list on loading: ids 0 to 3 leave room for four entries.
    artifacts_.highest = 3;
    ProfileHooks::artifacts = &artifacts_;
    ProfileHooks::app = &app_;
  }

  // Hooks go in before Create because the first load happens there and already uses them.
  GameProfile& Fresh() {
    RegisterHooks();
    return GameProfile::Create();
  }

  // A signed save file text whose player holds `coins`, built from the running profile.
  std::string SignedSaveWithCoins(GameProfile& profile, int coins) {
    // This changes the running profile, but writes nothing to disk.
    profile.Player().coinCount = coins;
    return engine::WriteJson(SaveLoad::Save(profile.BuildSavePayload()));
  }

  // Wraps edited data with a hash that matches it, so a load judges the edit itself and not a
  // broken signature.
  static std::string Resign(const Json& data) { return engine::WriteJson(SaveLoad::Save(data)); }

  FakeArtifacts artifacts_;
  FakeApp app_;
};

TEST_F(SaveFileTest, FreshInstallLoadsNothingAndTheFirstSaveWritesTwoIdenticalSignedFiles) {
  LogCapture log;
  GameProfile& profile = Fresh();
  EXPECT_FALSE(std::filesystem::exists(Primary()));
  EXPECT_EQ(app_.hiResForced, 0);
  // The starting balance. Later tests take 1500 as the sign that no saved balance was loaded.
  EXPECT_EQ(profile.Player().coinCount, 1500);

  ASSERT_TRUE(profile.Serialize());
  const std::string primary = ReadFile(Primary());
  EXPECT_EQ(primary, ReadFile(Backup()));
  const auto envelope = engine::ParseJson(primary);
  ASSERT_TRUE(envelope);
  // The hash covers the exact text of the data followed by the salt. It matches only if parsing
  // and writing again give the same text, so member order and number format matter.
  EXPECT_EQ((*envelope)["hash"], SaveLoad::CheckState(engine::WriteJson((*envelope)["data"]) + kTestSalt));
  const Json& data = (*envelope)["data"];
  std::vector<std::string> members;
  for (const auto& [key, value] : data.items()) members.push_back(key);
  // Compared as a list, so the order of the members is checked too.
  EXPECT_EQ(members, (std::vector<std::string>{"version", "Players", "Characters", "Records", "ShowFriendMarkers"}));
  EXPECT_EQ(data["version"], 8);
  // Records is a string that holds the text of an empty array, not an array.
  EXPECT_EQ(data["Records"], "[]");
}

TEST_F(SaveFileTest, NothingIsWrittenBeforeTheFirstLoadWasAttempted) {
  // Built directly instead of through Create, so no load was tried. Saving now could replace good
  // files with defaults that nobody compared with them.
  GameProfile profile;
  EXPECT_FALSE(profile.Serialize());
  EXPECT_FALSE(std::filesystem::exists(Primary()));
}

TEST_F(SaveFileTest, SaveThenLoadGivesTheSameProfileAndTheSameBytes) {
  GameProfile& profile = Fresh();
  PlayerStats& p = profile.Player();
  p.bestScore = 123456;
  p.bestCoinScore = 77;
  p.bestSpecialCurrencyScore = 9;
  p.bestDistanceScore = 4321;
  p.lifetimePlays = 12;
  p.lifetimeCoins = INT_MAX;
  p.lifetimeSpecialCurrency = 40;
  p.lifetimeDistance = 99999;
  // A negative balance must come back as it is, not raised to zero.
  p.coinCount = -5;
  p.specialCurrencyCount = 31;
  p.activePlayerCharacter = 2;
  p.gameCenterNeedsUpdate = false;
  p.facebookLoginCoinsAwarded = true;
  p.abilitiesUsed = 1024 | 8;
  p.artifactLevels = {0, 3, 0, 5};
  p.artifactsGemmed = {3};
  p.artifactsDiscovered = {1, 3};
  p.objectivesEarned = {4, 2, 9};
  p.legendaryObjectivesEarned = {100};
  p.objectivesUnclaimed = {100};
  p.environmentsVisited = {1, 4};
  p.powersPurchased = {1, 2, 5};
  p.powersGemmed = {0, 3};
  p.randomSeed = 77;
  p.numberResurectsUsed = 3;
  p.numberChanceTokens = 2;
  p.legendaryProgress = {{100, 7}, {101, -2}};
  p.previousScoreRank = 12;
  p.previousDistanceRank = 40;
  p.savedEnvSet = 2;
  p.LifetimeStatsFor(-1)[0] = 1234.0f;
  // Index 24 is the last of the 25 stat slots.
  p.LifetimeStatsFor(2)[24] = 3.0f;
  Buff buff;
  buff.itemID = 3;
  buff.statValue = 0.25;
  buff.statValueType = StatValueType::Relative;
  p.buffs.push_back(buff);
  profile.ShowFriendMarkers = true;
  profile.Characters[1].unlocked = true;
  profile.Characters[4].powerID = 6;
  ASSERT_TRUE(profile.Serialize());
  const std::string firstBytes = ReadFile(Primary());
  // Copies, because p refers into the profile that Restart drops.
  const Json savedPlayer = p.ToDict();
  const std::vector<Buff> savedBuffs = p.buffs;

  GameProfile& loaded = Restart();
  ASSERT_EQ(loaded.Players.size(), 1u);
  EXPECT_EQ(loaded.Player().ToDict(), savedPlayer);
  const PlayerStats& q = loaded.Player();
  EXPECT_EQ(q.coinCount, -5);
  EXPECT_EQ(q.lifetimeCoins, INT_MAX);
  EXPECT_EQ(q.artifactLevels, (std::vector<int>{0, 3, 0, 5}));
  EXPECT_EQ(q.powersPurchased, (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(q.buffs, savedBuffs);
  EXPECT_FLOAT_EQ(q.lifetimeStats.at(-1)[0], 1234.0f);
  EXPECT_TRUE(loaded.ShowFriendMarkers);
  EXPECT_TRUE(loaded.Characters[1].unlocked);
  EXPECT_EQ(loaded.Characters[4].powerID, 6);

  ASSERT_TRUE(loaded.Serialize());
  // Saving the loaded profile gives the same bytes, so the round trip neither loses a stored value
  // nor changes the order or the format.
  EXPECT_EQ(ReadFile(Primary()), firstBytes);
  EXPECT_EQ(ReadFile(Backup()), firstBytes);
}

// Each row damages the primary and/or the backup, then loads. The primary holds 1111 coins,
// the backup 2222, so the loaded balance tells which file was used.
enum class Damage { None, Missing, Empty, Truncated, ZeroFilled, BitFlipped, WrongHash, Version9, Version7, Version7WrongHash, Version7WrongHashNoRecords };
// BackupAsFlipped: the backup with its flipped digit (2222 -> 2322) is applied, unverified.
enum class Source { Primary, Backup, BackupAsFlipped, Nothing };

struct CorruptionCase {
  const char* name;
  Damage primary;
  Damage backup;
  Source expected;
};

// Writes a primary and a backup, each damaged as its row says, and checks which one the load takes
// and what happens to the other.
class SaveCorruptionTest : public SaveFileTest, public ::testing::WithParamInterface<CorruptionCase> {
 protected:
  std::string Damaged(const std::string& good, Damage damage) {
    Json envelope = *engine::ParseJson(good);
    switch (damage) {
      case Damage::None: return good;
      case Damage::Missing: return {};
      case Damage::Empty: return "";
      // Half the text is no longer valid JSON, so this copy fails at parsing, before any hash is
      // compared.
      case Damage::Truncated: return good.substr(0, good.size() / 2);
      case Damage::ZeroFilled: return std::string(good.size(), '\0');
      case Damage::BitFlipped: {
        std::string flipped = good;
        // From the c of coinCount it is 9 letters, a quote and a colon to the first digit at 11,
        // so 12 is the second digit. This relies on JSON written without spaces. Flipping the
        // lowest bit turns 2222 into 2322 and 1111 into 1011: still valid JSON, but the hash no
        // longer matches.
        const auto at = flipped.find("coinCount") + 12;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x01);
        return flipped;
      }
      case Damage::WrongHash:
        // The data stays intact; only the hash belongs to another text.
        envelope["hash"] = SaveLoad::CheckState("not the payload");
        return engine::WriteJson(envelope);
      case Damage::Version9:
        // Signed again after the change, so the version is the only thing wrong with this copy.
        envelope["data"]["version"] = 9;
        return Resign(envelope["data"]);
      case Damage::Version7:
        envelope["data"]["version"] = 7;
        return Resign(envelope["data"]);
      case Damage::Version7WrongHash:
        envelope["data"]["version"] = 7;
        // Keeps the hash made before the version was changed, so it does not match.
        return engine::WriteJson(envelope);
      case Damage::Version7WrongHashNoRecords:
        envelope["data"]["version"] = 7;
        // Without Records a version 7 copy with a wrong hash is accepted as a backup; with Records
        // it is not.
        envelope["data"].erase("Records");
        return engine::WriteJson(envelope);
    }
    return good;
  }

  void Place(const std::filesystem::path& path, const std::string& good, Damage damage) {
    // Removed first so that Missing really leaves no file, whatever was there before.
    std::filesystem::remove(path);
    if (damage != Damage::Missing) WriteFile(path, Damaged(good, damage));
  }
};

TEST_P(SaveCorruptionTest, LoadsTheUsableCopyAndKeepsEveryUnusableOneAside) {
  const CorruptionCase& c = GetParam();
  GameProfile& writer = Fresh();
  const std::string primaryGood = SignedSaveWithCoins(writer, 1111);
  const std::string backupGood = SignedSaveWithCoins(writer, 2222);
  Place(Primary(), primaryGood, c.primary);
  Place(Backup(), backupGood, c.backup);
  // Taken before the load, which may move the files aside; compared with the copies set aside at
  // the end.
  const std::string primaryBytes = ReadFile(Primary());
  const std::string backupBytes = ReadFile(Backup());

  LogCapture log;
  GameProfile& profile = Restart();
  // Each source has its own balance, so the loaded number alone shows which copy was applied. 1500
  // is the default, meaning neither was.
  const std::map<Source, int> coinsBySource{
      {Source::Primary, 1111}, {Source::Backup, 2222}, {Source::BackupAsFlipped, 2322}, {Source::Nothing, 1500}};
  const int expectedCoins = coinsBySource.at(c.expected);
  EXPECT_EQ(profile.Player().coinCount, expectedCoins);

  const bool primaryUsed = c.expected == Source::Primary;
  const bool backupUsed = c.expected == Source::Backup || c.expected == Source::BackupAsFlipped;
  const bool primaryExamined = c.primary != Damage::Missing;
  // The backup is checked beside a good primary too: a damaged copy is never overwritten unseen.
  const bool backupExamined = c.backup != Damage::Missing && !(primaryUsed && c.backup == Damage::None);
  const auto asidePrimary = folder_ / "stats.sav.unreadable-1";
  const auto asideBackup = folder_ / "android_settings.qix.unreadable-1";
  // A copy that was examined and not used is moved to a numbered name beside it. That includes a
  // correctly signed version 7 primary, even though the same version is accepted from the backup.
  EXPECT_EQ(std::filesystem::exists(asidePrimary), primaryExamined && !primaryUsed);
  EXPECT_EQ(std::filesystem::exists(asideBackup), backupExamined && !backupUsed);
  if (c.expected == Source::Backup && c.backup == Damage::WrongHash) EXPECT_TRUE(log.Contains("loading it anyway"));
  if (std::filesystem::exists(asidePrimary) || std::filesystem::exists(asideBackup)) EXPECT_TRUE(log.Contains("could not be used"));

  // The next save writes fresh files but never over data that could not be read.
  profile.Player().bestScore = 5;
  ASSERT_TRUE(profile.Serialize());
  // The save after the load must leave the copies set aside byte for byte as they were found.
  if (std::filesystem::exists(asidePrimary)) EXPECT_EQ(ReadFile(asidePrimary), primaryBytes);
  if (std::filesystem::exists(asideBackup)) EXPECT_EQ(ReadFile(asideBackup), backupBytes);
  // Loading what was just saved gives the same balance, also where the profile had started from
  // defaults.
  EXPECT_EQ(Restart().Player().coinCount, expectedCoins);
}

// The rows show that the two files are held to different rules. A primary needs a matching hash
// and the current version, or the backup is tried. A backup is loaded even with a wrong hash, and
// a flipped digit is then taken as it stands. Version 9 is refused in both. Version 7 is refused
// as a primary but loads as a backup, unless its hash is wrong and it has Records. Anything that
// does not parse is refused in both places.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveCorruptionTest,
    ::testing::Values(
        CorruptionCase{"BothIntact", Damage::None, Damage::None, Source::Primary},
        CorruptionCase{"BothMissing", Damage::Missing, Damage::Missing, Source::Nothing},
        CorruptionCase{"PrimaryIntactBackupMissing", Damage::None, Damage::Missing, Source::Primary},
        CorruptionCase{"PrimaryIntactBackupZeroFilled", Damage::None, Damage::ZeroFilled, Source::Primary},
        CorruptionCase{"PrimaryIntactBackupBitFlipped", Damage::None, Damage::BitFlipped, Source::Primary},
        CorruptionCase{"PrimaryIntactBackupTruncated", Damage::None, Damage::Truncated, Source::Primary},
        CorruptionCase{"PrimaryMissing", Damage::Missing, Damage::None, Source::Backup},
        CorruptionCase{"PrimaryEmpty", Damage::Empty, Damage::None, Source::Backup},
        CorruptionCase{"PrimaryTruncated", Damage::Truncated, Damage::None, Source::Backup},
        CorruptionCase{"PrimaryZeroFilled", Damage::ZeroFilled, Damage::None, Source::Backup},
        CorruptionCase{"PrimaryBitFlipped", Damage::BitFlipped, Damage::None, Source::Backup},
        CorruptionCase{"PrimaryWrongHash", Damage::WrongHash, Damage::None, Source::Backup},
        CorruptionCase{"PrimaryWrongVersion", Damage::Version9, Damage::None, Source::Backup},
        CorruptionCase{"PrimaryVersion7", Damage::Version7, Damage::Version7, Source::Backup},
        CorruptionCase{"BackupWrongHashStillLoads", Damage::Truncated, Damage::WrongHash, Source::Backup},
        CorruptionCase{"BackupAloneWrongHash", Damage::Missing, Damage::WrongHash, Source::Backup},
        CorruptionCase{"BackupBitFlippedStillLoads", Damage::Truncated, Damage::BitFlipped, Source::BackupAsFlipped},
        CorruptionCase{"BothTruncated", Damage::Truncated, Damage::Truncated, Source::Nothing},
        CorruptionCase{"BackupAloneZeroFilled", Damage::Missing, Damage::ZeroFilled, Source::Nothing},
        CorruptionCase{"BackupEmpty", Damage::BitFlipped, Damage::Empty, Source::Nothing},
        CorruptionCase{"BackupWrongVersion", Damage::BitFlipped, Damage::Version9, Source::Nothing},
        CorruptionCase{"BackupVersion7WrongHashWithRecords", Damage::Truncated, Damage::Version7WrongHash, Source::Nothing},
        CorruptionCase{"BackupVersion7WrongHashNoRecords", Damage::Truncated, Damage::Version7WrongHashNoRecords, Source::Backup}),
    [](const ::testing::TestParamInfo<CorruptionCase>& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, AFailedSaveReportsFailureKeepsTheOldFilesAndIsRetried) {
  GameProfile& profile = Fresh();
  profile.Player().coinCount = 10;
  ASSERT_TRUE(profile.Serialize());
  const std::string before = ReadFile(Primary());

  // Returning false stops each write once the temporary file is written, before it takes the place
  // of the real one.
  engine::Files::SetStageHookForTests([](engine::WriteStage stage) { return stage != engine::WriteStage::TempWritten; });
  LogCapture log;
  profile.Player().coinCount = 20;
  EXPECT_FALSE(profile.Serialize());
  EXPECT_TRUE(profile.HasPendingSave());
  EXPECT_TRUE(log.Contains("retried at the next save point"));
  EXPECT_EQ(ReadFile(Primary()), before);
  EXPECT_EQ(ReadFile(Backup()), before);

  engine::Files::SetStageHookForTests({});
  // The retry saves the balance of 20 that the failed save left pending.
  EXPECT_TRUE(profile.FlushPendingSave());
  EXPECT_FALSE(profile.HasPendingSave());
  EXPECT_EQ(Restart().Player().coinCount, 20);
}

TEST_F(SaveFileTest, WhenThePrimaryCannotBeWrittenTheBackupIsLeftAlone) {
  GameProfile& profile = Fresh();
  ASSERT_TRUE(profile.Serialize());
  const std::string before = ReadFile(Backup());
  int writes = 0;
  engine::Files::SetStageHookForTests([&](engine::WriteStage stage) {
    // Counts the files begun. The first write fails at the sync stage, while a second would be let
    // through; so if the backup were tried after the failed primary, both the count and its bytes
    // would give it away.
    if (stage == engine::WriteStage::TempOpened) ++writes;
    return writes > 1 || stage != engine::WriteStage::TempSynced;
  });
  profile.Player().coinCount = 99;
  EXPECT_FALSE(profile.Serialize());
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(ReadFile(Backup()), before);
}

// Player and character records read back by their own rules.
TEST_F(SaveFileTest, PlayerRecordFieldRules) {
  // Each edit below breaks or bends one field, and the payload is then signed again so that the
  // load gets as far as reading the fields.
  GameProfile& profile = Fresh();
  Json data = profile.BuildSavePayload();
  Json& player = data["Players"][0];
  // A missing field keeps its default, here 1500.
  player.erase("coinCount");
  // Duplicates are dropped: this comes back as 1, 3, and the discovered artifacts 2, 2, 1 come
  // back as 2, 1.
  player["powersPurchased"] = Json::parse("[3,1,3]");
  // An empty list does not stay empty; it comes back holding power 0.
  player["powersGemmed"] = Json::array();
  player["artifactsDiscovered"] = Json::parse("[2,2,1]");
  // Seven levels for four possible ids: the list is cut to the first four.
  player["artifactLevels"] = Json::parse("[1,2,3,4,5,5,5]");
  // Fractions are cut towards zero, 3.9 to 3 and -4.5 to -4, and a key that is not a number is
  // dropped.
  player["legendaryProgressData"] = Json::parse(R"({"7":3.9,"x":1,"-2":-4.5})");
  // A few named stats still give a full set of 25 slots. The fraction 2.9 is kept in memory and
  // cut to 2 only when written, and 1e300 is written as INT_MAX.
  player["LifetimeStats"] = Json::parse(R"({"-1":{"CollectCoins":2.9,"UseAbility":5,"Score":1e300},"bad":{}})");
  // Text where a number belongs gives 0.
  player["bestScore"] = "lots";
  player["gameCenterNeedsUpdate"] = 1;
  player["objectivesActiveData"] = Json::parse(R"([null, {"PID": 4}, 7])");
  // The second record has v 0 and is ignored as a whole: the character stays locked and keeps its
  // own power 2, not 9.
  data["Characters"] = Json::parse(R"([{"v":1,"u":true,"pid":5},{"v":0,"u":true,"pid":9}])");
  WriteFile(Primary(), Resign(data));

  GameProfile& loaded = Restart();
  const PlayerStats& p = loaded.Player();
  EXPECT_EQ(p.coinCount, 1500);
  EXPECT_EQ(p.powersPurchased, (std::vector<int>{1, 3}));
  EXPECT_EQ(p.powersGemmed, (std::vector<int>{0}));
  EXPECT_EQ(p.artifactsDiscovered, (std::vector<int>{2, 1}));
  EXPECT_EQ(p.artifactLevels, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(p.legendaryProgress, (std::map<int, int>{{7, 3}, {-2, -4}}));
  EXPECT_FLOAT_EQ(p.lifetimeStats.at(-1)[0], 2.9f);
  EXPECT_EQ(p.lifetimeStats.at(-1).size(), 25u);
  EXPECT_EQ(p.bestScore, 0);
  EXPECT_TRUE(p.gameCenterNeedsUpdate);
  // No objective catalogue is loaded: every saved slot comes back empty, the odd element is dropped.
  ASSERT_EQ(p.objectivesActive.size(), 2u);
  EXPECT_FALSE(p.objectivesActive[0]);
  EXPECT_FALSE(p.objectivesActive[1]);
  EXPECT_TRUE(loaded.Characters[0].unlocked);
  EXPECT_EQ(loaded.Characters[0].powerID, 5);
  EXPECT_FALSE(loaded.Characters[1].unlocked);
  EXPECT_EQ(loaded.Characters[1].powerID, 2);

  const Json written = p.ToDict();
  EXPECT_EQ(written["LifetimeStats"]["-1"]["CollectCoins"], 2);
  EXPECT_EQ(written["LifetimeStats"]["-1"]["Score"], INT_MAX);
}

TEST_F(SaveFileTest, APlayerRecordWithoutAVersionLoadsOnlyDefaults) {
  GameProfile& profile = Fresh();
  Json data = profile.BuildSavePayload();
  // This is the player record's own version, not the file's. At 0 the record's fields are skipped,
  // so the 5 coins do not arrive.
  data["Players"][0]["v"] = 0;
  data["Players"][0]["coinCount"] = 5;
  WriteFile(Primary(), Resign(data));
  EXPECT_EQ(Restart().Player().coinCount, 1500);
}

TEST_F(SaveFileTest, AnUpdateMovesTheSavedEnvironmentAndDropsTheHiResBundleOnce) {
  GameProfile& profile = Fresh();
  Json data = profile.BuildSavePayload();
  data["Players"][0]["majorVersion"] = 1;
  data["Players"][0]["minorVersion"] = 9;
  // After the update the saved environment 3 has to come back as 1.
  data["Players"][0]["savedEnvSet"] = 3;
  WriteFile(Primary(), Resign(data));

  // 1.10 is later than 1.9, although as a decimal number it would be smaller.
  app_.version = "1.10.2";
  GameProfile& loaded = Restart();
  EXPECT_EQ(loaded.Player().savedEnvSet, 1);
  EXPECT_EQ(app_.hiResForced, 1);
  // The test has not called Serialize since the update, so the load itself must have saved the new
  // version numbers.
  const Json saved = (*engine::ParseJson(ReadFile(Primary())))["data"]["Players"][0];
  EXPECT_EQ(saved["majorVersion"], 1);
  EXPECT_EQ(saved["minorVersion"], 10);
  EXPECT_EQ(saved["revisionVersion"], 2);

  app_.hiResForced = 0;
  // The file now holds the app's own version, so the update steps must not run a second time.
  GameProfile& again = Restart();
  EXPECT_FALSE(again.HasMajorOrMinorUpdateTakenPlace());
  EXPECT_EQ(app_.hiResForced, 0);
}

TEST_F(SaveFileTest, ALowEndDeviceGetsTheLowQualitySetting) {
  GameProfile& profile = Fresh();
  ASSERT_TRUE(profile.Serialize());
  // The player's own choice of 2, which the low-end check has to override. The fake app's lowEnd
  // stays false, so the device model is the only sign of a weak device.
  engine::PlayerPrefs::SetInt("UserSetQuality", 2);
  engine::DeviceInfo::SetDeviceModel("Amazon Kindle Fire");
  Restart();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("UserSetQuality", -1), 0);
  // Drops the values held in memory; reading 0 again shows that the setting was stored.
  engine::PlayerPrefs::ResetForTests();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("UserSetQuality", -1), 0);
}

// Reading players loads the objective definitions; a catalogue that asks for the profile
// again from there must not start a second load of the same files.
class ReenteringObjectives : public ObjectiveHooks {
 public:
  void EnsureDefinitionsLoaded() override {
    ++calls;
    // Runs in the middle of the outer load. nestedResult starts as true, so only a refused call
    // can turn it false.
    nestedResult = GameProfile::SharedInstance()->Deserialize();
    // A player lookup during the load as well; the balance of 4444 checked at the end shows that
    // it does not disturb the player being read.
    GameProfile::SharedInstance()->FindOrCreatePlayerStats(7);
  }
  std::shared_ptr<ProfileObjective> ReadActiveObjective(const engine::Json&) override { return nullptr; }
  void RecordLegendaryProgress(PlayerStats&) override {}
  std::vector<LevelReward> Levels() const override { return {}; }
  std::vector<LegendaryReward> LegendaryRewards() const override { return {}; }
  std::vector<SessionActivityObjective*> ActivityObjectives() override { return {}; }
  void SaveActivityObjectives() override {}
  void AnnounceActivityCompleted(int) override {}
  void OnProfileStart(PlayerStats&) override {}
  int calls = 0;
  bool nestedResult = true;
};

TEST_F(SaveFileTest, ALoadFromInsideALoadIsRefused) {
  GameProfile& profile = Fresh();
  profile.Player().coinCount = 4444;
  ASSERT_TRUE(profile.Serialize());
  // The steps of Restart done by hand, because the objectives hook has to be in place before
  // Create starts the load.
  GameProfile::ResetForTests();
  UseTestSalt();
  RegisterHooks();
  ReenteringObjectives objectives;
  ProfileHooks::objectives = &objectives;
  LogCapture log;
  GameProfile& loaded = GameProfile::Create();
  // One call only: the nested load was turned away before it asked for the definitions again,
  // which would otherwise repeat without end.
  EXPECT_EQ(objectives.calls, 1);
  EXPECT_FALSE(objectives.nestedResult);
  EXPECT_TRUE(log.Contains("load requested while one is running"));
  EXPECT_EQ(loaded.Player().coinCount, 4444);
}

}  // namespace
