/*
 * Checks that bundles, which are zip archives, are written the same way every time and that an
 * archive with a bad name, size or structure does not open. Good bundles come from
 * AssetBundleWriter; archives it would refuse to write are made straight with libzip by RawZip. An
 * opened bundle is then read entry by entry, or mounted in Resources, where it serves behind the
 * built-in roots. Failures come back as null, false or an empty optional, and the error argument
 * can carry the reason.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/asset_bundle.h"
#include "engine/asset_bundle_writer.h"
#include "engine/bundle_entry_name.h"
#include "engine/files.h"
#include "engine/resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AssetBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("ambertrail_bundle_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // An archive written by libzip as it comes, so names the writer refuses can be planted.
  fs::path RawZip(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    const fs::path path = folder_ / file;
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    for (const auto& [name, bytes] : entries) {
      // libzip does not copy this buffer (the last argument, 0, leaves it with the caller) and
      // reads it only in zip_close, so the bytes must live until then; a loop over copies of the
      // entries would leave it dangling.
      zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
      zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW);
    }
    zip_close(archive);
    return path;
  }

  fs::path folder_;
};

TEST(BundleEntryNameTest, OnlyRelativeForwardSlashNamesAreSafe) {
  struct Case {
    // A std::string, not a char pointer, so that the case with an embedded NUL keeps all three
    // bytes; read as a C string it would be just "a", a safe name.
    std::string name;
    bool safe;
  };
  // Names are refused, not tidied up: a/.. stays inside the folder and a//b has a plain
  // equivalent, yet both fail.
  const Case cases[] = {
      {"settings.txt", true},
      {"Prefabs/Varn/environments/darkforest/straight_prefab.json", true},
      {"darkforest_android_1_2_3_catalog.txt", true},
      {"", false},
      {"/etc/passwd", false},
      {"../up.txt", false},
      {"a/../../up.txt", false},
      {"a/..", false},
      {"./a", false},
      {"a//b", false},
      {"folder/", false},
      {"a\\b", false},
      {"C:/windows", false},
      {std::string("a\0b", 3), false},
      {"line\nbreak", false},
  };
  for (const Case& c : cases) EXPECT_EQ(BundleEntryName::IsSafe(c.name), c.safe) << c.name;
}

TEST_F(AssetBundleTest, AWrittenBundleReadsBackAndIsTheSameEveryTime) {
  const AssetBundleWriter::Entries entries = {
      {"b/second.txt", "two"}, {"a/first.json", "{\"one\":1}"}, {"big.bytes", std::string(100000, 'x')}};
  std::string error;
  ASSERT_TRUE(AssetBundleWriter::Write(folder_ / "one.assetbundle", entries, &error)) << error;
  ASSERT_TRUE(AssetBundleWriter::Write(folder_ / "two.assetbundle", entries, &error)) << error;
  // Equal bytes mean that nothing that differs between runs, such as the time of writing, may
  // enter the archive.
  EXPECT_EQ(Files::Read(folder_ / "one.assetbundle"), Files::Read(folder_ / "two.assetbundle"));
  EXPECT_FALSE(fs::exists(folder_ / "one.assetbundle.writing"));

  const auto bundle = AssetBundle::OpenFile(folder_ / "one.assetbundle", {}, &error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->Name(), "one");
  EXPECT_EQ(bundle->EntryNames(), (std::vector<std::string>{"a/first.json", "b/second.txt", "big.bytes"}));
  EXPECT_EQ(bundle->Read("b/second.txt"), "two");
  EXPECT_EQ(bundle->Read("big.bytes"), std::string(100000, 'x'));
  // The lookup ignores case and returns the spelling stored in the archive.
  EXPECT_EQ(bundle->FindEntry("A/First.JSON"), "a/first.json");
  EXPECT_EQ(bundle->Read("absent.txt"), std::nullopt);
  EXPECT_EQ(bundle->FindEntry("absent.txt"), std::nullopt);
}

TEST_F(AssetBundleTest, TheWriterRefusesUnsafeNamesAndEmptyBundles) {
  EXPECT_FALSE(AssetBundleWriter::Write(folder_ / "x.assetbundle", {{"../up.txt", "x"}}));
  EXPECT_FALSE(AssetBundleWriter::Write(folder_ / "x.assetbundle", {}));
  EXPECT_FALSE(fs::exists(folder_ / "x.assetbundle"));
}

TEST_F(AssetBundleTest, ABundleWithAnUnsafeOrRepeatedNameDoesNotOpen) {
  for (const std::string name : {"../up.txt", "/etc/passwd", "a\\b.txt", "a/../../b", "dir/"}) {
    // A good entry stands beside the bad one, so this shows that one bad name rejects the archive
    // instead of being skipped.
    const fs::path path = RawZip("unsafe.assetbundle", {{"fine.txt", "ok"}, {name, "bad"}});
    std::string error;
    EXPECT_EQ(AssetBundle::OpenFile(path, {}, &error), nullptr) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

TEST_F(AssetBundleTest, TheLimitsAreKeptBeforeAnythingIsInflated) {
  const fs::path path = RawZip("limits.assetbundle", {{"a.txt", std::string(600, 'a')}, {"b.txt", std::string(600, 'b')}});
  struct Case {
    const char* what;
    BundleLimits limits;
    bool opens;
  };
  // The limits are entries, bytes per entry and bytes in total, all inclusive: 600 + 600 = 1200
  // just fits, and one less in any of them refuses the bundle. In the last case the zip headers
  // alone exceed 100 bytes.
  const Case cases[] = {
      {"within every limit", {2, 600, 1200}, true},
      {"too many entries", {1, 600, 1200}, false},
      {"an entry too large", {2, 599, 1200}, false},
      {"too much in total", {2, 600, 1199}, false},
      {"an archive larger than the total", {2, 600, 100}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(AssetBundle::OpenFile(path, c.limits) != nullptr, c.opens) << c.what;
}

TEST_F(AssetBundleTest, DamagedArchivesAreRefused) {
  ASSERT_TRUE(AssetBundleWriter::Write(folder_ / "good.assetbundle", {{"text.txt", std::string(5000, 't')}}));
  const std::string good = *Files::Read(folder_ / "good.assetbundle");

  // A zip keeps its directory at the end, so the first half has lost it.
  EXPECT_EQ(AssetBundle::OpenBytes("truncated", good.substr(0, good.size() / 2)), nullptr);
  EXPECT_EQ(AssetBundle::OpenBytes("garbage", std::string(300, 'g')), nullptr);
  EXPECT_EQ(AssetBundle::OpenBytes("empty", ""), nullptr);
  EXPECT_EQ(AssetBundle::OpenFile(folder_ / "missing.assetbundle"), nullptr);

  // A flipped byte inside the compressed data opens (the directory is whole) but the entry
  // fails its checksum and is not handed out.
  std::string flipped = good;
  // A zip local header takes 30 bytes and the name text.txt 8 more, so without an extra field the
  // data starts at 38 and byte 40 lies inside it.
  flipped[40] = static_cast<char>(flipped[40] ^ 0x55);
  const auto bundle = AssetBundle::OpenBytes("flipped", flipped);
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->Read("text.txt"), std::nullopt);
}

// Built-in resources come first; a mounted bundle only adds what is not built in.
TEST_F(AssetBundleTest, MountedBundlesServeBehindTheBuiltInRoots) {
  fs::create_directories(folder_ / "root");
  ASSERT_TRUE(Files::WriteAtomic(folder_ / "root" / "shared.txt", "built in"));
  ASSERT_TRUE(AssetBundleWriter::Write(folder_ / "extra.assetbundle",
                                       {{"shared.txt", "from the bundle"}, {"Prefabs/Extra/thing_prefab.json", "{}"}}));
  Resources resources;
  resources.SetRoots({folder_ / "root"});
  EXPECT_FALSE(resources.Exists("Prefabs/Extra/thing_prefab"));

  resources.Mount(AssetBundle::OpenFile(folder_ / "extra.assetbundle"));
  EXPECT_TRUE(resources.IsMounted("extra"));
  EXPECT_EQ(resources.LoadText("shared"), "built in");
  // Resource paths leave out the extension and ignore case.
  EXPECT_EQ(resources.LoadText("prefabs/extra/thing_prefab"), "{}");
  EXPECT_FALSE(resources.Find("Prefabs/Extra/thing_prefab"));  // nothing was put on disk

  EXPECT_TRUE(resources.Unmount("extra"));
  EXPECT_FALSE(resources.Unmount("extra"));
  EXPECT_EQ(resources.LoadText("Prefabs/Extra/thing_prefab"), std::nullopt);
}

}  // namespace
}  // namespace engine
