/*
 * Checks how ResourceManager picks a bundle's version and builds its download address. The
 * configuration gives the application version, the compatibility table may replace it for one
 * bundle, and the version chosen goes into the file name and the address. The table is loaded into
 * the manager directly, and the addresses are compared as text without a download.
 */
#include <gtest/gtest.h>

#include "content/resource_manager.h"
#include "content_fixture.h"

namespace {

// The compatibility table picks the bundle version an application version uses; a bundle
// without a row is built for the application version itself.
TEST_F(ContentTest, TheCompatibilityTableChoosesTheVersionToUse) {
  ResourceManager manager(Config(), http_, resources_);
  manager.compatibility().Load(engine::Json::parse(R"([
      {"ClientVersion":"1.2.3","AssetBundleName":"darkforest","VersionToUse":"1.2.0"},
      {"ClientVersion":"1.2.3","AssetBundleName":"darkforest","VersionToUse":"9.9.9"},
      {"ClientVersion":"1.2.4","AssetBundleName":"fernholt","VersionToUse":"1.0.0"},
      {"ClientVersion":"1.2.3","AssetBundleName":"corvale","VersionToUse":7},
      "not a row"])"));
  // Three of the five rows stay: the plain text and the row whose VersionToUse is the number 7 are
  // dropped. The row for client 1.2.4 is kept and passed over at lookup.
  EXPECT_EQ(manager.compatibility().Entries().size(), 3u);
  EXPECT_EQ(manager.GetAssetBundleVersionToUse("darkforest"), "1.2.0");  // the first matching row
  EXPECT_EQ(manager.GetUndottedStringForAssetBundleVersionToUse("darkforest"), "1_2_0");
  EXPECT_EQ(manager.GetAssetBundleVersionToUse("fernholt"), "1.2.3");   // a row for another client
  EXPECT_EQ(manager.GetAssetBundleVersionToUse("corvale"), "1.2.3");    // a row that is not three texts
  // Without a listed address, one is built on the asset server with the table's 1.2.0 in the file
  // name. The next call shows that a given address is used unchanged.
  EXPECT_EQ(manager.GetFullAssetBundleURL("darkforest", ""),
            Config().pyxServer + "/pyx/api/downloadasset/kxqix/darkforest/darkforest_android_1_2_0.assetbundle?deviceModel=android");
  EXPECT_EQ(manager.GetFullAssetBundleURL("darkforest", "http://cdn/x"), "http://cdn/x");

  manager.compatibility().Load(engine::Json::object());  // a failing resource: an empty table
  EXPECT_TRUE(manager.compatibility().Entries().empty());
}

TEST_F(ContentTest, VersionComponentsReadTheDottedApplicationVersion) {
  struct Case {
    const char* version;
    int index;
    int component;
  };
  // Missing parts count as 0 up to index 3, so "1" has a second component of 0. Index 4 and a part
  // that is not a number give -1. "05" is read as decimal 5.
  const Case cases[] = {{"1.2.3", 0, 1}, {"1.2.3", 2, 3}, {"1.2.3", 3, 0}, {"1.2.3", 4, -1},
                        {"1", 1, 0},     {"1.x", 1, -1},  {"12.05", 1, 5}};
  for (const Case& c : cases) {
    ContentConfig config = Config();
    config.applicationVersion = c.version;
    ResourceManager manager(config, http_, resources_);
    EXPECT_EQ(manager.GetVersionNumberComponent(c.index), c.component) << c.version << " #" << c.index;
  }
}

TEST_F(ContentTest, WithoutTheAssetServerDownloadsComeFromTheAlternativeFolder) {
  ContentConfig config = Config();
  config.usePyxServer = false;
  config.altBundleUrl = "https://bundles.example/ambertrail";
  ResourceManager manager(config, http_, resources_);
  // The address passed in is ignored here, unlike with the asset server on; only the file name is
  // added to the folder.
  EXPECT_EQ(manager.GetFullAssetBundleURL("darkforest", "http://cdn/x"),
            "https://bundles.example/ambertrail/darkforest_android_1_2_3.assetbundle");
}

}  // namespace
