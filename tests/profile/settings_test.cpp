/*
 * Tests the settings store, which layers text files, code defaults and writes made at run time.
 * The first use loads settings.txt, local-settings.txt and device-settings.txt, later files
 * outranking earlier ones, and keeps the result until ResetForTests. A typed getter parses the
 * text into a table for its type or falls back to the caller's default, and a setter replaces a
 * value only if its priority is at least that of the current one. The fixture redirects the
 * folders, tests write their files before the first read or reset afterwards, and LogCapture
 * collects the warnings to compare.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "profile/settings.h"
#include "profile/try_parse.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;

// Points the store at a throw-away resource folder and data folder, with whatever files a
// test writes there, and puts the real ones back afterwards.
class SettingsTest : public ::testing::Test {
 protected:
  // The folder carries the test's name, so tests here do not share files, and clearing it first
  // removes leftovers from a run that never reached TearDown. The current roots are saved before
  // they are replaced. The reset comes last so that the next access loads from the new folders.
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("ambertrail-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "resources");
    fs::create_directories(root_ / "data");
    savedRoots_ = engine::Resources::Shared().Roots();
    savedData_ = engine::DataFolder::Path();
    engine::Resources::Shared().SetRoots({root_ / "resources"});
    engine::DataFolder::SetPath(root_ / "data");
    Settings::ResetForTests();
  }

  // Drops the loaded settings as the real folders return, so a later user of the store does not
  // see values from this test's files.
  void TearDown() override {
    Settings::ResetForTests();
    engine::Resources::Shared().SetRoots(savedRoots_);
    engine::DataFolder::SetPath(savedData_);
    fs::remove_all(root_);
  }

  void WriteFile(const fs::path& path, const std::string& text) {
    // Binary mode writes the bytes as given; text mode on Windows would add a carriage return to
    // each line feed. Opening also empties an existing file, so a second call replaces the text.
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  void App(const std::string& text) { WriteFile(root_ / "resources" / "settings.txt", text); }
  void Local(const std::string& text) { WriteFile(root_ / "resources" / "local-settings.txt", text); }
  void Device(const std::string& text) { WriteFile(root_ / "data" / "device-settings.txt", text); }

  fs::path root_;
  std::vector<fs::path> savedRoots_;
  fs::path savedData_;
};

using Lines = std::vector<std::string>;

TEST_F(SettingsTest, HigherRankedFileWinsAndMissingDeviceFileChangesNothing) {
  App("a = 1\nb = 1\nc = 1\n");
  Local("b = 3\nc = 3\n");
  {
    LogCapture log;
    EXPECT_EQ(Settings::GetInt("a", 0), 1);
    EXPECT_EQ(Settings::GetInt("b", 0), 3);
    EXPECT_EQ(Settings::GetInt("c", 0), 3);
    EXPECT_EQ(Settings::GetInt("absent", 42), 42);
    EXPECT_EQ(log.lines, Lines{});
  }
  Device("c = 4\n");
  // The files were already loaded, so the new device file counts only after a reset. It then
  // raises c to 4, while b stays at 3 from the local file.
  Settings::ResetForTests();
  EXPECT_EQ(Settings::GetInt("b", 0), 3);
  EXPECT_EQ(Settings::GetInt("c", 0), 4);
}

TEST_F(SettingsTest, MissingApplicationFileWarnsOnceAndOtherFilesAreSilent) {
  fs::create_directories(root_ / "data" / "device-settings.txt");  // unreadable: a folder
  LogCapture log;
  EXPECT_EQ(Settings::GetString("server-url", ""), "");
  EXPECT_TRUE(Settings::GetBool("use-init-msg", true));
  // One load serves both reads, so there is one warning. The local file is missing and the device
  // path is a folder, yet neither is reported.
  EXPECT_EQ(log.lines, Lines{"could not load Resources/settings.txt"});
  EXPECT_EQ(log.levels.front(), engine::LogLevel::Warning);
}

TEST_F(SettingsTest, FileLinesAreTrimmedSplitAtFirstEqualsAndMalformedOnesReported) {
  // Comments and blank lines count towards the line number: the comment is 1, the two blank ones 2
  // and 3, motd 4 and the spaced key 5, so the line without an equals sign is reported as 6.
  App("# a comment\n"
      "\n"
      "   \n"
      "motd = a=b\n"
      "  spaced key   =   two words  \n"
      "no equals here\n"
      "empty =   \n"
      "dup = 1\n"
      "dup = 2\n");
  Local("dup = 3\n");  // a later file replaces without a warning
  LogCapture log;
  EXPECT_EQ(Settings::GetString("motd", ""), "a=b");
  EXPECT_EQ(Settings::GetString("spaced key", ""), "two words");
  EXPECT_EQ(Settings::GetString("empty", "fallback"), "fallback");
  EXPECT_EQ(Settings::GetInt("dup", 0), 3);
  // A malformed line is named by its number and never echoed; the empty one names its key.
  EXPECT_EQ(log.lines, (Lines{"settings.txt: did not find = in line 6",
                              "settings.txt: did not find value for empty, ignoring the line",
                              "settings.txt: key dup defined twice, using 2"}));
}

TEST_F(SettingsTest, ByteOrderMarkAndWindowsLineEndsAreStripped) {
  // The literal is split after the byte order mark because a hex escape runs on through hex digits
  // and would swallow the f of first.
  App("\xEF\xBB\xBF" "first = 1\r\nsecond = two\r\n\r\n# note\r\nthird=true\r\n");
  LogCapture log;
  EXPECT_EQ(Settings::GetInt("first", 0), 1);
  EXPECT_EQ(Settings::GetString("second", ""), "two");
  EXPECT_TRUE(Settings::GetBool("third", false));
  EXPECT_EQ(log.lines, Lines{});
}

TEST_F(SettingsTest, UnparsableValueFallsBackToDefaultOnceAndIsNotParsedAgain) {
  App("count = abc\nodds = 5x\n");
  LogCapture log;
  EXPECT_EQ(Settings::GetInt("count", 5), 5);
  EXPECT_EQ(Settings::GetInt("count", 5), 5);
  EXPECT_EQ(Settings::GetFloat("odds", 0.1f), 0.1f);
  EXPECT_EQ(log.lines, (Lines{"for key count couldn't parse abc, using default of 5",
                              "for key odds couldn't parse 5x, using default of 0.1"}));
  // The fallback has the rank of a code default, so any writer may replace it.
  Settings::SetInt("count", 7, SourcePriority::AppSettingsTextFile);
  EXPECT_EQ(Settings::GetInt("count", 5), 7);
}

TEST_F(SettingsTest, DifferentDefaultsWarnOnEveryLaterReadAndKeepTheFirstValue) {
  LogCapture log;
  EXPECT_EQ(Settings::GetInt("starting-envset", 3), 3);
  EXPECT_EQ(Settings::GetInt("starting-envset", 1), 3);
  EXPECT_EQ(Settings::GetInt("starting-envset", 1), 3);
  // This default matches the first one again, so the read adds no warning; the two logged lines
  // come from the two reads with 1.
  EXPECT_EQ(Settings::GetInt("starting-envset", 3), 3);
  EXPECT_FLOAT_EQ(Settings::GetFloat("balloon-odds", 8.0f), 8.0f);
  EXPECT_FLOAT_EQ(Settings::GetFloat("balloon-odds", 16.5f), 8.0f);
  EXPECT_EQ(log.lines, (Lines{"could not load Resources/settings.txt",
                              "For setting starting-envset we have different default values of 3 and 1",
                              "For setting starting-envset we have different default values of 3 and 1",
                              "For setting balloon-odds we have different default values of 8 and 16.5"}));
}

TEST_F(SettingsTest, EachTypeHasItsOwnTable) {
  App("level = 12\n");
  EXPECT_EQ(Settings::GetInt("level", 0), 12);
  EXPECT_EQ(Settings::GetString("level", ""), "12");
  EXPECT_FLOAT_EQ(Settings::GetFloat("level", 0.0f), 12.0f);
  Settings::SetInt("level", 13);
  EXPECT_EQ(Settings::GetString("level", ""), "12");
}

TEST_F(SettingsTest, BooleansAcceptTrueAndFalseInAnyCapitalisationOnly) {
  App("a = TRUE\nb = True\nc = tRuE\nd = FALSE\ne = yes\nf = 1\n");
  LogCapture log;
  EXPECT_TRUE(Settings::GetBool("a", false));
  EXPECT_TRUE(Settings::GetBool("b", false));
  EXPECT_TRUE(Settings::GetBool("c", false));
  EXPECT_FALSE(Settings::GetBool("d", true));
  EXPECT_FALSE(Settings::GetBool("e", false));
  // 1 does not count as a boolean: the true is the default, as the second log line shows.
  EXPECT_TRUE(Settings::GetBool("f", true));
  EXPECT_EQ(log.lines, (Lines{"for key e couldn't parse yes, using default of False",
                              "for key f couldn't parse 1, using default of True"}));
}

TEST_F(SettingsTest, LowerRankedWriteToAFileKeyIsRefusedAndTheFileValueStays) {
  App("");
  Local("server-url = http://local.test\nretries = 3\n");
  LogCapture log;
  // Before anyone read the key: the refusal is decided against the file's rank.
  Settings::SetString("server-url", "http://pushed.test", SourcePriority::GameServer);
  EXPECT_EQ(Settings::GetString("server-url", ""), "http://local.test");
  // After a read: decided against the typed value's rank.
  EXPECT_EQ(Settings::GetInt("retries", 0), 3);
  Settings::SetInt("retries", 9, SourcePriority::GameServer);
  EXPECT_EQ(Settings::GetInt("retries", 0), 3);
  EXPECT_EQ(log.lines,
            (Lines{"NOT changing server-url to http://pushed.test from http://local.test as current priority "
                   "LocalSettingsTextFile is greater than GameServer",
                   "NOT changing retries to 9 from 3 as current priority LocalSettingsTextFile is greater than "
                   "GameServer"}));
  // Equal or higher ranks win.
  Settings::SetInt("retries", 4, SourcePriority::LocalSettingsTextFile);
  EXPECT_EQ(Settings::GetInt("retries", 0), 4);
  // Without a priority argument the write gets a default rank above DeviceSettingsTextFile, so the
  // device-ranked 6 below is refused and 5 stays.
  Settings::SetInt("retries", 5);
  EXPECT_EQ(Settings::GetInt("retries", 0), 5);
  Settings::SetInt("retries", 6, SourcePriority::DeviceSettingsTextFile);
  EXPECT_EQ(Settings::GetInt("retries", 0), 5);
}

TEST_F(SettingsTest, WritesToUnknownOrUnparsableKeysWarnAndStillTakeEffect) {
  App("speed = fast\nlimit = fast\n");
  LogCapture log;
  Settings::SetBool("invulnerabel", true);
  EXPECT_TRUE(Settings::GetBool("invulnerabel", false));  // the first reader's default is adopted quietly
  // The file's text fast cannot be parsed as the current value, so the store adopts 2.5 in its
  // place and warns.
  Settings::SetFloat("speed", 2.5f);
  EXPECT_FLOAT_EQ(Settings::GetFloat("speed", 1.0f), 2.5f);
  // The 0.75 stands in for the unreadable file text and takes the file's rank. The write itself
  // then ranks below that and is refused, which is why the log reports a change to 0.75 from 0.75.
  Settings::SetFloat("limit", 0.75f, SourcePriority::CodeDefault);
  EXPECT_FLOAT_EQ(Settings::GetFloat("limit", 1.0f), 0.75f);
  Settings::SetFloat("limit", 0.5f, SourcePriority::CodeDefault);  // the file's rank now guards it
  EXPECT_EQ(log.lines,
            (Lines{"Settings.SetString key not found, possible misspelling for invulnerabel",
                   "for key speed couldn't parse fast, using   2.5",
                   "for key limit couldn't parse fast, using   0.75",
                   "NOT changing limit to 0.75 from 0.75 as current priority AppSettingsTextFile is greater than "
                   "CodeDefault",
                   "NOT changing limit to 0.5 from 0.75 as current priority AppSettingsTextFile is greater than "
                   "CodeDefault"}));
}

TEST_F(SettingsTest, SecretValuesNeverReachTheLog) {
  App("hash-salt = s3cr3t-app\nhash-salt = s3cr3t-later\ns3cr3t-lost-its-key\nsave-salt = s3cr3t-seal\n");
  Local("hash-salt = s3cr3t-local\n");
  LogCapture log;
  EXPECT_EQ(Settings::GetString("hash-salt", ""), "s3cr3t-local");
  EXPECT_EQ(Settings::GetString("hash-salt", "s3cr3t-default"), "s3cr3t-local");
  Settings::SetString("hash-salt", "s3cr3t-pushed", SourcePriority::GameServer);
  // The text is no integer, so the read falls back to 0; the log masks the default as well as the
  // text.
  EXPECT_EQ(Settings::GetInt("save-salt", 0), 0);
  // The fallback has code-default rank, so a write of equal rank goes through without a message.
  Settings::SetInt("save-salt", 1, SourcePriority::CodeDefault);
  EXPECT_EQ(log.lines,
            (Lines{"settings.txt: key hash-salt defined twice, using ****",
                   "settings.txt: did not find = in line 3",
                   "For setting hash-salt we have different default values of **** and ****",
                   "NOT changing hash-salt to **** from **** as current priority LocalSettingsTextFile is greater "
                   "than GameServer",
                   "for key save-salt couldn't parse ****, using default of ****"}));
  // The texts in both files, the default and the pushed value share the prefix s3cr3t, so one
  // search covers them all.
  for (const auto& line : log.lines) EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
}

// Only the game's own secret keys are masked: an ordinary setting whose name happens to hold
// "key", "token" or "salt" is logged as it is, so its warnings stay useful.
TEST_F(SettingsTest, OnlyTheKnownSecretKeysAreMasked) {
  struct Case {
    const char* key;
    bool secret;
  };
  // Matching is by the whole name and exact case: salt-mine-odds merely contains salt and
  // Save-Salt differs in capitals, so both are shown.
  const Case cases[] = {{"save-salt", true},     {"hash-salt", true},       {"monkey-speed", false},
                        {"keyboard-layout", false}, {"token-count", false}, {"salt-mine-odds", false},
                        {"Save-Salt", false}};
  for (const Case& c : cases) {
    // The reset forces this pass's file to be loaded in place of the last one. The file defines
    // the key twice to provoke one warning that quotes the value.
    Settings::ResetForTests();
    App(std::string(c.key) + " = 1\n" + c.key + " = visible-2\n");
    LogCapture log;
    EXPECT_EQ(Settings::GetString(c.key, ""), "visible-2") << c.key;
    ASSERT_EQ(log.lines.size(), 1u) << c.key;
    const std::string shown = c.secret ? "****" : "visible-2";
    EXPECT_EQ(log.lines[0], "settings.txt: key " + std::string(c.key) + " defined twice, using " + shown);
  }
}

TEST_F(SettingsTest, ResetReadsTheFilesAgain) {
  App("motd = first\n");
  EXPECT_EQ(Settings::GetString("motd", ""), "first");
  App("motd = second\n");
  EXPECT_EQ(Settings::GetString("motd", ""), "first");  // read once per process
  Settings::ResetForTests();
  EXPECT_EQ(Settings::GetString("motd", ""), "second");
}

// The shipped files must read cleanly and hand every reader exactly its own default, so
// that the files document the game's behaviour instead of changing it by accident.
TEST_F(SettingsTest, ShippedFilesReadCleanlyAndRepeatTheReadersDefaults) {
  // Just the resource root moves to the shipped data; the data folder is still the empty temporary
  // one, so no device file on the machine can affect the result.
  engine::Resources::Shared().SetRoots({AMBERTRAIL_DATA_DIR});
  Settings::ResetForTests();
  LogCapture log;
  for (const char* key : {"use-init-msg", "use-pyx-server", "skip-bundle-check-if-embed-all",
                          "allow-environment-set-transition", "envset-junction", "balloon-enabled", "allow-coins",
                          "activate-quit-game-button"}) {
    EXPECT_TRUE(Settings::GetBool(key, true)) << key;
    // This works only while no file ranked above GameServer sets the key: an entry in
    // local-settings.txt would outrank the write and the next check would fail.
    Settings::SetBool(key, false, SourcePriority::GameServer);  // the server may still tune these
    EXPECT_FALSE(Settings::GetBool(key, true)) << key;
  }
  for (const char* key : {"embed-all-envsets", "invulnerable", "always-display-weekly-postrun",
                          "complete-all-weeklychallenges", "console-enabled"}) {
    EXPECT_FALSE(Settings::GetBool(key, false)) << key;
  }
  EXPECT_EQ(Settings::GetString("pyx-app-id", "kxqix"), "kxqix");
  EXPECT_EQ(Settings::GetString("server-url", ""), "");
  EXPECT_EQ(Settings::GetString("hash-salt", ""), "");
  EXPECT_FLOAT_EQ(Settings::GetFloat("balloon-odds-fh", 8.0f), 8.0f);
  EXPECT_FLOAT_EQ(Settings::GetFloat("balloon-odds-df", 16.0f), 16.0f);
  EXPECT_FLOAT_EQ(Settings::GetFloat("balloon-odds", 8.0f), 8.0f);
  EXPECT_EQ(Settings::GetInt("transition-sign-preferred-choice", -1), -1);
  EXPECT_EQ(Settings::GetInt("power-coin-threshold", 50), 50);
  EXPECT_EQ(Settings::GetInt("default-tutorial-status", 0), 0);
  EXPECT_EQ(Settings::GetInt("rate-app-hours-between-prompts", 24), 24);
  EXPECT_EQ(Settings::GetInt("leaderboard-refresh-minutes", 2), 2);
  EXPECT_EQ(Settings::GetInt("starting-envset", 2), 2);  // left to the player's saved set
  // An empty log means the application file was found, had no malformed or repeated lines, and
  // held no value that the reads above failed to parse.
  EXPECT_EQ(log.lines, Lines{});
}

TEST(SettingsParsers, NumbersIgnoreTheLocaleAndRejectTrailingText) {
  const IntTryParse ints;
  const FloatTryParse floats;
  struct IntCase { const char* text; bool ok; int value; };
  // 2147483647 is the largest 32-bit value and parses; one more overflows and is refused. A single
  // leading plus is allowed, but not alone or before another sign.
  for (const auto& c : {IntCase{"5", true, 5}, IntCase{"-12", true, -12}, IntCase{"+7", true, 7},
                        IntCase{"2147483647", true, 2147483647}, IntCase{"5x", false, 0},
                        IntCase{"2147483648", false, 0}, IntCase{"1.5", false, 0}, IntCase{"", false, 0},
                        IntCase{"+", false, 0}, IntCase{"+-1", false, 0}, IntCase{"0x10", false, 0}}) {
    // 99 is a marker: a failed parse must leave the output untouched, so 5x has to return false
    // with 99 still in place.
    int value = 99;
    EXPECT_EQ(ints.TryParse(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 99) << c.text;
  }
  struct FloatCase { const char* text; bool ok; float value; };
  // 1e40 is beyond the float range of about 3.4e38 and is refused, as are nan, inf, a decimal
  // comma and a trailing f.
  for (const auto& c : {FloatCase{"16.0", true, 16.0f}, FloatCase{"-0.25", true, -0.25f},
                        FloatCase{"+2", true, 2.0f}, FloatCase{"1e3", true, 1000.0f}, FloatCase{".5", true, 0.5f},
                        FloatCase{"1,5", false, 0}, FloatCase{"2.5f", false, 0}, FloatCase{"nan", false, 0},
                        FloatCase{"inf", false, 0}, FloatCase{"1e40", false, 0}, FloatCase{"", false, 0}}) {
    float value = 99.0f;
    EXPECT_EQ(floats.TryParse(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 99.0f) << c.text;
  }
}

}  // namespace
