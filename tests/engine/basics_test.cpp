/*
 * Pins down the small engine services that other code builds on: text formatting, MD5, JSON,
 * seeded random numbers, file writing and resource lookup. The tests call the public functions
 * directly and compare results, without an engine or a frame. Those that touch the disk work in a
 * folder under the system's temporary directory and remove it afterwards. FilesTest also uses a
 * stage hook that belongs to Files as a whole, so it has to be cleared before another test writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/files.h"
#include "engine/json.h"
#include "engine/md5.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/text_format.h"
#include "support/log_capture.h"

namespace engine {
namespace {

// Arguments are picked by number, so they may repeat or change order: "{1}{0}{1}" with a and b
// gives "bab". A number without an argument stays in the text as written, doubled braces give
// literal ones, and a bool prints capitalised.
TEST(TextFormat, FillsPositionalPlaceholders) {
  EXPECT_EQ(Format("{0}: key {1} defined twice, using {2}", "a.txt", "motd", 5), "a.txt: key motd defined twice, using 5");
  EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
  EXPECT_EQ(Format("{0} and {3}", 1), "1 and {3}");
  EXPECT_EQ(Format("{{0}} {0}", 2.5f), "{0} 2.5");
  EXPECT_EQ(Format("{0}", true), "True");
}

TEST(Md5, MatchesRfc1321Vectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [input, digest] : vectors) EXPECT_EQ(Md5Hex(input), digest) << input;
}

TEST(Json, KeepsMemberOrderAndNumberKindsCompactly) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold. It comes back unchanged only if
  // integers are kept apart from floating-point numbers.
  const auto value = ParseJson(R"({"z":1,"a":2.5,"m":[true,null,"x"],"big":9007199254740993})");
  ASSERT_TRUE(value);
  EXPECT_EQ(WriteJson(*value), R"({"z":1,"a":2.5,"m":[true,null,"x"],"big":9007199254740993})");
  EXPECT_TRUE((*value)["z"].is_number_integer());
  EXPECT_TRUE((*value)["a"].is_number_float());
}

TEST(Json, RejectsMalformedOversizedAndDeepText) {
  std::string error;
  EXPECT_FALSE(ParseJson("{\"a\":", {}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ParseJson(std::string(100, ' '), JsonLimits{.maxBytes = 10}));
  // The brackets balance, so nesting depth is the only ground for refusal: 200 levels exceed the
  // limit of 64, while the 10 levels below pass.
  EXPECT_FALSE(ParseJson(std::string(200, '[') + std::string(200, ']'), JsonLimits{.maxDepth = 64}));
  EXPECT_TRUE(ParseJson(std::string(10, '[') + std::string(10, ']'), JsonLimits{.maxDepth = 64}));
}

TEST(GameRandom, SameSeedSameSequenceAndRangesHold) {
  GameRandom a(42), b(42), c(43);
  // Gathered over 1000 draws, because two different seeds may agree on a single draw by chance.
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const auto x = a.NextUInt();
    EXPECT_EQ(x, b.NextUInt());
    differs |= x != c.NextUInt();
  }
  EXPECT_TRUE(differs);
  // The integer range leaves out its upper bound, so -3 to 4 yields -3 up to 3. The float range
  // may return its upper bound, while Value stays below 1.
  for (int i = 0; i < 10000; ++i) {
    const int r = a.Range(-3, 4);
    EXPECT_GE(r, -3);
    EXPECT_LT(r, 4);
    const float v = a.Value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
    const float f = a.Range(2.0f, 5.0f);
    EXPECT_GE(f, 2.0f);
    EXPECT_LE(f, 5.0f);
  }
  // An empty or reversed range gives back its first argument instead of failing.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 2), 5);
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed and test name can repeat from one run to the next, so leftovers are removed first.
    // The folder itself is not created here: WriteAtomic has to make it.
    folder_ = std::filesystem::temp_directory_path() /
              ("ambertrail_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override {
    // A failed assertion can leave a test while its hook is still set, so it is cleared here as
    // well.
    Files::SetStageHookForTests({});
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(FilesTest, AtomicWriteCreatesFolderAndReplacesWhole) {
  const auto path = folder_ / "deep" / "stats.sav";
  ASSERT_TRUE(Files::WriteAtomic(path, "first"));
  ASSERT_TRUE(Files::WriteAtomic(path, "second, longer"));
  EXPECT_EQ(Files::Read(path), "second, longer");
  EXPECT_FALSE(Files::Read(folder_ / "missing"));
}

TEST_F(FilesTest, WriteInterruptedAtAnyStageLeavesOldOrNewFile) {
  const auto path = folder_ / "stats.sav";
  const WriteStage stages[] = {WriteStage::TempOpened, WriteStage::TempWritten, WriteStage::TempSynced,
                               WriteStage::Renamed, WriteStage::FolderSynced};
  for (const WriteStage stop : stages) {
    ASSERT_TRUE(Files::WriteAtomic(path, "old contents"));
    // Returning false stops the write at the chosen stage. The hook goes in after the old contents
    // are written and comes out before reading, so it touches just the second write.
    Files::SetStageHookForTests([stop](WriteStage stage) { return stage != stop; });
    Files::WriteAtomic(path, "new contents");
    Files::SetStageHookForTests({});
    const auto contents = Files::Read(path);
    ASSERT_TRUE(contents);
    EXPECT_TRUE(*contents == "old contents" || *contents == "new contents") << static_cast<int>(stop);
    // Relies on the stages being declared in the order they run. Stopping at TempSynced must still
    // show the old contents; stopping at Renamed or FolderSynced must show the new ones.
    EXPECT_EQ(*contents == "new contents", stop >= WriteStage::Renamed);
  }
}

TEST(Resources, FindsByPathWithoutExtensionIgnoringCase) {
  const auto root = std::filesystem::temp_directory_path() / "ambertrail_resources_test";
  // The folder name is fixed, so files left by an interrupted run would otherwise still be found.
  std::filesystem::remove_all(root);
  ASSERT_TRUE(Files::WriteAtomic(root / "QIXGameData" / "Powers.json", "{}"));
  ASSERT_TRUE(Files::WriteAtomic(root / "settings.txt", "a=1"));
  Resources resources;
  resources.SetRoots({root});
  // Differs from the file on disk in the case of "QIX" and in the missing ".json", and must still
  // find it.
  EXPECT_EQ(resources.LoadText("QixGameData/Powers"), "{}");
  EXPECT_EQ(resources.LoadText("settings"), "a=1");
  EXPECT_FALSE(resources.LoadText("QIXGameData/Missing"));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
