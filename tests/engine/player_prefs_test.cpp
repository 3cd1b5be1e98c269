/*
 * Tests the key-value store for player settings against real files in a temporary data folder.
 * Setters change values in memory, Save and SaveIfDirty write them to prefs.json, and
 * ResetForTests drops the memory so that the next read has to load the file again. Most of the
 * round trips here rest on that sequence. The rest covers damaged files, a change of data folder
 * and saves that fail, with LogCapture counting what gets reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/files.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "support/log_capture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder named after itself, and anything left there by an aborted run is
    // removed first.
    root_ = fs::temp_directory_path() /
            ("ambertrail-prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    savedData_ = DataFolder::Path();
    DataFolder::SetPath(root_ / "data");
    PlayerPrefs::ResetForTests();
  }
  void TearDown() override {
    // The reset comes before the path change, because changing the folder saves unsaved values to
    // the folder being left.
    PlayerPrefs::ResetForTests();
    DataFolder::SetPath(savedData_);
    fs::remove_all(root_);
  }

  fs::path File() const { return root_ / "data" / "prefs.json"; }
  void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  // A missing file reads as the text "<missing>", so a failed comparison shows what happened.
  std::string ReadFile(const fs::path& path) { return Files::Read(path).value_or("<missing>"); }

  fs::path root_;
  fs::path savedData_;
};

TEST_F(PlayerPrefsTest, ValuesSurviveASaveWithTheirTypesAndExactBits) {
  PlayerPrefs::SetInt("ShowTutorial", 2);
  PlayerPrefs::SetInt("lowest", std::numeric_limits<int>::min());
  PlayerPrefs::SetFloat("Sensitivity", 0.1f);
  // 1.0e-38 lies below the smallest normal float, about 1.18e-38, so this also covers subnormal
  // values.
  PlayerPrefs::SetFloat("tiny", 1.0e-38f);
  PlayerPrefs::SetString("totalSecondsSpentInApp", "12345678901");
  PlayerPrefs::SetString("quoted", "a \"b\"\n\xC3\xA9");
  ASSERT_TRUE(PlayerPrefs::Save());
  // Without this reset the reads below would be answered from memory and prove nothing about the
  // file.
  PlayerPrefs::ResetForTests();

  EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("lowest"), std::numeric_limits<int>::min());
  EXPECT_EQ(PlayerPrefs::GetFloat("Sensitivity", 0.5f), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1.0e-38f);
  EXPECT_EQ(PlayerPrefs::GetString("totalSecondsSpentInApp", "0"), "12345678901");
  EXPECT_EQ(PlayerPrefs::GetString("quoted"), "a \"b\"\n\xC3\xA9");
  // A key read with another type than it holds gives the reader's default.
  EXPECT_EQ(PlayerPrefs::GetFloat("ShowTutorial", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("Sensitivity", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetString("ShowTutorial", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 9), 9);
}

TEST_F(PlayerPrefsTest, FileIsTypeTaggedJson) {
  PlayerPrefs::SetString("name", "Kai");
  PlayerPrefs::SetFloat("Sensitivity", 0.5f);
  PlayerPrefs::SetInt("CR", 3);
  ASSERT_TRUE(PlayerPrefs::Save());
  // Keys are written in byte order, not in the order they were set, so capitals come before lower
  // case: CR, Sensitivity, name.
  EXPECT_EQ(ReadFile(File()), R"({"v":1,"prefs":{"CR":{"int":3},"Sensitivity":{"float":0.5},"name":{"string":"Kai"}}})");
}

TEST_F(PlayerPrefsTest, NothingReachesDiskWithoutASave) {
  PlayerPrefs::SetInt("gatchaCounter", 4);
  EXPECT_FALSE(fs::exists(File()));
  PlayerPrefs::ResetForTests();
  EXPECT_FALSE(PlayerPrefs::HasKey("gatchaCounter"));

  EXPECT_TRUE(PlayerPrefs::SaveIfDirty());  // nothing changed: no file appears
  EXPECT_FALSE(fs::exists(File()));
  PlayerPrefs::SetInt("gatchaCounter", 5);
  EXPECT_TRUE(PlayerPrefs::SaveIfDirty());
  EXPECT_TRUE(fs::exists(File()));
  // Removing the file makes a needless write visible: if SaveIfDirty wrote again, the file would
  // reappear.
  fs::remove(File());
  EXPECT_TRUE(PlayerPrefs::SaveIfDirty());  // already saved: not written again
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PlayerPrefsTest, KeysCanBeReplacedAndDeleted) {
  PlayerPrefs::SetInt("k", 1);
  // A key holds one value of one type, so setting a string drops the int and GetInt falls back to
  // its default.
  PlayerPrefs::SetString("k", "one");
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "one");
  PlayerPrefs::SetInt("other", 2);
  EXPECT_TRUE(PlayerPrefs::HasKey("k"));
  PlayerPrefs::DeleteKey("k");
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  EXPECT_TRUE(PlayerPrefs::HasKey("other"));
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("other"));
  // DeleteAll counts as a change. If it did not, nothing would be written here and "other" would
  // return from the earlier save after the reset.
  ASSERT_TRUE(PlayerPrefs::SaveIfDirty());
  PlayerPrefs::ResetForTests();
  EXPECT_FALSE(PlayerPrefs::HasKey("other"));
}

TEST_F(PlayerPrefsTest, NonFiniteFloatsAreRefused) {
  PlayerPrefs::SetFloat("Sensitivity", 0.5f);
  LogCapture log;
  PlayerPrefs::SetFloat("Sensitivity", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetFloat("Sensitivity", std::numeric_limits<float>::infinity());
  // A refused value leaves the previous one in place, and each refusal logs one line.
  EXPECT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 0.5f);
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(PlayerPrefsTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  // Three kinds of damage: JSON that is cut short, valid JSON that is not an object, and a "prefs"
  // entry that is an array instead of an object.
  for (const std::string& bytes : {std::string("{\"v\":1,\"prefs\":{\"CR\":"), std::string("[1,2]"),
                                   std::string("{\"v\":1,\"prefs\":[]}")}) {
    PlayerPrefs::ResetForTests();
    WriteFile(File(), bytes);
    LogCapture log;
    // The first read after a reset loads the file, so the damage is found and logged here.
    EXPECT_EQ(PlayerPrefs::GetInt("CR", 0), 0) << bytes;
    ASSERT_EQ(log.levels.size(), 1u) << bytes;
    EXPECT_EQ(log.levels[0], LogLevel::Error);
    EXPECT_TRUE(log.Contains("is damaged")) << log.lines[0];
    EXPECT_FALSE(fs::exists(File()));
  }
  // Every damaged file gets its own name; none is overwritten.
  EXPECT_EQ(ReadFile(root_ / "data" / "prefs.json.unreadable-1"), "{\"v\":1,\"prefs\":{\"CR\":");
  EXPECT_EQ(ReadFile(root_ / "data" / "prefs.json.unreadable-2"), "[1,2]");
  EXPECT_EQ(ReadFile(root_ / "data" / "prefs.json.unreadable-3"), "{\"v\":1,\"prefs\":[]}");
  // The store stays usable after damage: the next save creates a fresh file under the normal name.
  PlayerPrefs::SetInt("CR", 1);
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(fs::exists(File()));
}

TEST_F(PlayerPrefsTest, UnreadableEntriesAreSkippedAndTheOriginalIsCopiedAside) {
  // Each bad entry fails differently: "big" exceeds the int limit of 2147483647, "huge" is 2^64 -
  // 1, "wide" exceeds the float limit of about 3.4e38, "two" carries two type tags and "untagged"
  // has none. "odds" is good, since a whole number is accepted as a float.
  const std::string bytes =
      R"({"v":1,"prefs":{"good":{"int":3},"neg":{"int":-5},"odds":{"float":2},"bad":{"int":"x"},)"
      R"("big":{"int":3000000000},"huge":{"int":18446744073709551615},"nan":{"float":null},)"
      R"("wide":{"float":1e300},"two":{"int":1,"float":2},"untagged":4}})";
  WriteFile(File(), bytes);
  LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("good"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("neg"), -5);
  EXPECT_EQ(PlayerPrefs::GetFloat("odds"), 2.0f);
  for (const char* key : {"bad", "big", "huge", "nan", "wide", "two", "untagged"}) {
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  }
  EXPECT_EQ(log.levels.back(), LogLevel::Error);
  EXPECT_EQ(log.lines.size(), 8u);  // one warning per bad entry, one error for the file
  EXPECT_EQ(ReadFile(root_ / "data" / "prefs.json.unreadable-1"), bytes);
  EXPECT_EQ(ReadFile(File()), bytes);  // still in place until the next save
  // No setter was called, yet this writes: skipping entries while loading leaves the store dirty.
  // The float 2 comes back out as 2.0.
  ASSERT_TRUE(PlayerPrefs::SaveIfDirty());
  EXPECT_EQ(ReadFile(File()), R"({"v":1,"prefs":{"good":{"int":3},"neg":{"int":-5},"odds":{"float":2.0}}})");
}

TEST_F(PlayerPrefsTest, ChangingTheDataFolderSavesTheOldValuesAndReadsTheNewFolder) {
  fs::create_directories(root_ / "other");
  WriteFile(root_ / "other" / "prefs.json", R"({"v":1,"prefs":{"CR":{"int":8}}})");
  PlayerPrefs::SetInt("CR", 1);
  // Switching folders first writes CR = 1 to the old folder; the read after it then finds the 8
  // stored in the new one.
  DataFolder::SetPath(root_ / "other");
  EXPECT_EQ(PlayerPrefs::GetInt("CR"), 8);
  EXPECT_EQ(ReadFile(File()), R"({"v":1,"prefs":{"CR":{"int":1}}})");
}

TEST_F(PlayerPrefsTest, FailedSaveReportsFailureAndKeepsTheValuesUnsaved) {
  // A plain file stands where a parent folder is needed, so the data folder cannot be created and
  // the save must fail.
  WriteFile(root_ / "blocker", "not a folder");
  DataFolder::SetPath(root_ / "blocker" / "data");
  PlayerPrefs::SetInt("CR", 2);
  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Save());
  // This also has to fail. Had the failed Save cleared the unsaved mark, there would be nothing to
  // write and the call would return true.
  EXPECT_FALSE(PlayerPrefs::SaveIfDirty());
  EXPECT_EQ(log.levels.front(), LogLevel::Error);
  EXPECT_EQ(PlayerPrefs::GetInt("CR"), 2);
}

}  // namespace
}  // namespace engine
