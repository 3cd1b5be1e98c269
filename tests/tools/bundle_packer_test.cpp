/*
 * Packs a small tree of asset files with BundlePacker and checks that the output bytes repeat,
 * even when the packer runs as a separate process, that the finished bundle opens and lists its
 * resources, and that unusable input yields no result. Each test works in its own temporary
 * folder, with the sources under "from" and the outputs in sibling folders, so an output is not
 * picked up as input.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "content/bundle_packer.h"
#include "engine/asset_bundle.h"
#include "engine/files.h"

namespace {

namespace fs = std::filesystem;

class BundlePackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps test processes that run at the same time out of each other's folder.
    root_ = fs::temp_directory_path() / ("ambertrail_packer_" + std::to_string(std::random_device{}()));
    for (const auto& [path, text] : std::vector<std::pair<std::string, std::string>>{
             {"Prefabs/Varn/environments/darkforest/straight_prefab.json", "{\"piece\":\"straight\"}"},
             {"Prefabs/Varn/environments/darkforest/corner_prefab.json", "{\"piece\":\"corner\"}"},
             {"QIXGameData/EnvironmentSet/df.json", "{}"}}) {
      // A fatal failure here makes gtest skip the test body, while TearDown still runs and removes
      // what was written.
      ASSERT_TRUE(engine::Files::WriteAtomic(root_ / "from" / path, text));
    }
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

// The same folder packs to the same bytes, in this process and from the packer tool.
TEST_F(BundlePackerTest, PackingTwiceGivesIdenticalBytes) {
  std::string error;
  const auto first = BundlePacker::Pack(root_ / "from", "darkforest", "1.2.3", root_ / "one", &error);
  ASSERT_TRUE(first) << error;
  // The dots of the version become underscores in the file name, so 1.2.3 gives 1_2_3.
  EXPECT_EQ(first->filename(), "darkforest_android_1_2_3.assetbundle");
  const auto second = BundlePacker::Pack(root_ / "from", "darkforest", "1.2.3", root_ / "two", &error);
  ASSERT_TRUE(second) << error;
  const std::string command = std::string(AMBERTRAIL_BUNDLE_PACKER) + " --from " + (root_ / "from").string() +
                              " --base darkforest --version 1.2.3 --out " + (root_ / "tool").string() + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto bytes = engine::Files::Read(*first);
  // Checked before the comparisons, because failed reads on both sides could otherwise compare
  // equal and pass.
  ASSERT_TRUE(bytes);
  EXPECT_EQ(engine::Files::Read(*second), bytes);
  EXPECT_EQ(engine::Files::Read(root_ / "tool" / "darkforest_android_1_2_3.assetbundle"), bytes);
}

TEST_F(BundlePackerTest, ThePackedBundleListsEveryResourceByNameInItsCatalogue) {
  const auto packed = BundlePacker::Pack(root_ / "from", "darkforest", "1.2.3", root_ / "out");
  ASSERT_TRUE(packed);
  const auto bundle = engine::AssetBundle::OpenFile(*packed);
  ASSERT_TRUE(bundle);
  // The catalogue holds bare names without folder or extension, while Read takes the full path.
  // The corner piece comes first although SetUp writes the straight one first, so the list does
  // not follow the order of writing.
  EXPECT_EQ(bundle->Read("darkforest_android_1_2_3_catalog.txt"), "corner_prefab\nstraight_prefab\ndf\n");
  EXPECT_EQ(bundle->Read("Prefabs/Varn/environments/darkforest/corner_prefab.json"), "{\"piece\":\"corner\"}");
}

TEST_F(BundlePackerTest, OnlyRegisteredBundlesFromRealFoldersArePacked) {
  // Each call breaks one condition: here the folder exists but the name is not acceptable, below
  // the name is good but the folder is absent.
  EXPECT_FALSE(BundlePacker::Pack(root_ / "from", "../escape", "1.2.3", root_ / "out"));
  EXPECT_FALSE(BundlePacker::Pack(root_ / "missing", "darkforest", "1.2.3", root_ / "out"));
}

}  // namespace
