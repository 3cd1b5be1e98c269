/*
 * Exercises the saved record of downloaded bundles: which version of each is held, which is the
 * newest known, and how the record copes with reloading, missing files and damage. Each test works
 * in a temporary folder of its own. Changes are made on one tracker, and Reloaded then reads the
 * file into a second one, which is how the tests tell what was saved from what was only held in
 * memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "content/downloaded_asset_bundle_tracker.h"
#include "engine/files.h"

namespace {

namespace fs = std::filesystem;

class DownloadRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("ambertrail_record_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // Load is not a pure read: unless Files is read-only, it moves a damaged record aside, so
  // calling this can change the folder.
  DownloadedAssetBundleTracker Reloaded() const {
    DownloadedAssetBundleTracker tracker(folder_);
    tracker.Load();
    return tracker;
  }
  fs::path folder_;
};

TEST_F(DownloadRecordTest, TheFileHoldsEachRecordAsJsonTextAndReadsBack) {
  DownloadedAssetBundleTracker tracker(folder_);
  tracker.Load();
  EXPECT_TRUE(tracker.DownloadedList().empty());
  tracker.UpdateAssetBundleDownload("darkforest", 5);
  // Each record is a JSON text held as a string inside the outer JSON, hence the double escaping.
  // A first download sets both numbers to the fetched version.
  EXPECT_EQ(engine::Files::Read(folder_ / "DownloadedAssetBundles"),
            R"({"DownloadedList":["{\"name\":\"darkforest\",\"version\":5,\"latestVersionNumber\":5}"]})");
  tracker.UpdateAssetBundleDownload("fernholt", 2);
  EXPECT_TRUE(tracker.SetNewVersionAvaiable("fernholt", 3, true));

  const auto again = Reloaded();
  ASSERT_EQ(again.DownloadedList().size(), 2u);
  EXPECT_EQ(again.FindInfo("fernholt")->version, 2);
  EXPECT_EQ(again.GetLatestVersionNumber("fernholt"), 3);
  EXPECT_FALSE(again.IsAssetBundleDownloadedLastestVersion("fernholt"));
  EXPECT_TRUE(again.IsAssetBundleDownloadedLastestVersion("darkforest"));
}

TEST_F(DownloadRecordTest, TheOperationsFollowTheRecord) {
  DownloadedAssetBundleTracker tracker(folder_);
  EXPECT_FALSE(tracker.SetNewVersionAvaiable("darkforest", 9, true));  // never downloaded: no record
  EXPECT_EQ(tracker.FindInfo("darkforest"), nullptr);
  EXPECT_EQ(tracker.GetLatestVersionNumber("darkforest"), -1);
  EXPECT_FALSE(tracker.IsAssetBundleDownloaded("darkforest"));

  tracker.UpdateAssetBundleDownload("darkforest", 4);
  EXPECT_FALSE(tracker.SetNewVersionAvaiable("darkforest", 4, false));  // not newer
  EXPECT_TRUE(tracker.SetNewVersionAvaiable("darkforest", 6, false));
  tracker.UpdateAssetBundleDownload("darkforest", 5);  // an existing record keeps its latest
  EXPECT_EQ(tracker.FindInfo("darkforest")->latestVersionNumber, 6);
  // Held is 5 and newest known is 6: asking for a version compares with the held one, and asking
  // without one accepts whatever is held.
  EXPECT_TRUE(tracker.IsAssetBundleDownloaded("darkforest", 5));
  EXPECT_FALSE(tracker.IsAssetBundleDownloaded("darkforest", 6));
  EXPECT_TRUE(tracker.IsAssetBundleDownloaded("darkforest"));
}

TEST_F(DownloadRecordTest, MissingFilesAreMarkedAndTheHiResBundleCanBeForgotten) {
  DownloadedAssetBundleTracker tracker(folder_);
  tracker.UpdateAssetBundleDownload("darkforest", 1);
  tracker.UpdateAssetBundleDownload("fernholt", 1);
  tracker.UpdateAssetBundleDownload("hiresresources", 1);
  // Only fernholt gets a file, so of the two bundles that are checked darkforest alone is marked.
  ASSERT_TRUE(engine::Files::WriteAtomic(folder_ / "fernholt.bundle", "x"));
  tracker.VerifyDownloadedFilesArePresent([&](const DownloadedAssetBundleInfo& info) { return folder_ / (info.name + ".bundle"); });
  EXPECT_EQ(tracker.FindInfo("darkforest")->version, DownloadedAssetBundleInfo::kFileMissing);
  EXPECT_EQ(tracker.FindInfo("fernholt")->version, 1);
  EXPECT_EQ(tracker.FindInfo("hiresresources")->version, 1);  // compressed bundles are not stored here
  EXPECT_EQ(Reloaded().FindInfo("darkforest")->version, 1);  // the mark is not saved

  // Unlike the mark above, this one is written to the file, so a reload sees it.
  tracker.ForceHiResNotPresent();
  EXPECT_EQ(Reloaded().FindInfo("hiresresources")->version, DownloadedAssetBundleInfo::kFileMissing);
}

// A damaged record is kept aside, byte for byte, and the game starts with an empty one.
TEST_F(DownloadRecordTest, AnUnreadableRecordStartsEmptyAndIsKeptAside) {
  const char* damaged[] = {
      "{not json",
      R"({"DownloadedList":"darkforest"})",
      R"({"Other":[]})",
      R"({"DownloadedList":["{\"name\":"]})",
      R"({"DownloadedList":[7]})",
  };
  for (const char* text : damaged) {
    ASSERT_TRUE(engine::Files::WriteAtomic(folder_ / "DownloadedAssetBundles", text));
    const auto tracker = Reloaded();
    EXPECT_TRUE(tracker.DownloadedList().empty()) << text;
    EXPECT_FALSE(fs::exists(folder_ / "DownloadedAssetBundles")) << text;
    EXPECT_EQ(engine::Files::Read(folder_ / "DownloadedAssetBundles.unreadable-1"), text) << text;
    // Frees the name, so that the next damaged text is set aside under number 1 again.
    fs::remove(folder_ / "DownloadedAssetBundles.unreadable-1");
  }
}

// A read-only look (the profile command) reads what it can and moves nothing.
TEST_F(DownloadRecordTest, AReadOnlyLookLeavesADamagedRecordInPlace) {
  ASSERT_TRUE(engine::Files::WriteAtomic(folder_ / "DownloadedAssetBundles", "{not json"));
  // The switch is static and shared by the whole process. It goes on after the damaged file is
  // written, and must go off again so that later writes work.
  engine::Files::SetReadOnly(true);
  const auto tracker = Reloaded();
  engine::Files::SetReadOnly(false);
  EXPECT_TRUE(tracker.DownloadedList().empty());
  EXPECT_EQ(engine::Files::Read(folder_ / "DownloadedAssetBundles"), "{not json");
  EXPECT_FALSE(fs::exists(folder_ / "DownloadedAssetBundles.unreadable-1"));
}

}  // namespace
