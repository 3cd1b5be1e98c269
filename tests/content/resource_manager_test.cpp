#include <gtest/gtest.h>

#include <vector>

#include "content/resource_manager.h"

#include "content/download_cache.h"
#include "content_fixture.h"
#include "engine/component.h"
#include "engine/engine.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  std::string name;
  std::int32_t version;
  bool success;
  std::string error;
};

// A resource manager over the fixture's folder and server, with every event it raises.
class ResourceManagerTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    manager_ = std::make_unique<ResourceManager>(Config(), http_, resources_);
    manager_->UseAssetList(&list_);
    manager_->onAssetBundleLoadSuccess.Subscribe(
        [this](const std::string& name, std::int32_t version, bool) { outcomes_.push_back({name, version, true, {}}); });
    manager_->onAssetBundleLoadFailure.Subscribe(
        [this](const std::string& name, std::int32_t version, const std::string& error) {
          outcomes_.push_back({name, version, false, error});
        });
  }
  // Frames until something was reported and no fetch runs.
  void RunFetches() {
    for (int i = 0; i < 20000; ++i) {
      manager_->Update();
      bool running = false;
      for (const auto& [name, info] : manager_->AssetBundles()) running |= info.loader && !info.loader->finished();
      if (!running && !outcomes_.empty()) return;
      http_.Wait(1);
    }
    FAIL() << "the fetch never finished";
  }
  // Serves a darkforest bundle as version `version` of the list and returns its bytes.
  std::string PutUpDarkforest(int version, const std::string& catalog = "straight_prefab\n") {
    const std::string bytes = MakeBundle("darkforest", {{"Prefabs/Varn/environments/darkforest/straight_prefab.json", "{\"piece\":1}"}}, catalog);
    Serve(DownloadPath("darkforest"), bytes);
    list_.bundleList = {Listed("darkforest", version, bytes)};
    return bytes;
  }
  fs::path DiskPath(int version) const { return AssetBundleNaming::GetAssetBundleDiskPath(dataFolder_, "darkforest", "1.2.3", version); }

  PYXVersionResultData list_;
  std::unique_ptr<ResourceManager> manager_;
  std::vector<Outcome> outcomes_;
};

// After version 5 is fetched only the version-5 file remains of darkforest's copies; files
// that merely mention the name, and the folder named after it, are left alone.
TEST_F(ResourceManagerTest, ADownloadIsStoredRecordedAndReplacesOlderCopiesOnly) {
  const std::string bytes = PutUpDarkforest(5);
  const std::vector<fs::path> spared = {dataFolder_ / "darkforest_notes.txt", dataFolder_ / "fernholt_android_1_2_3_4.assetbundle",
                                        dataFolder_ / "sub" / "darkforest_android_1_2_3_4.assetbundle",
                                        root_ / "darkforest_android_1_2_3_4.assetbundle"};
  for (const auto& path : spared) ASSERT_TRUE(engine::Files::WriteAtomic(path, "keep"));
  ASSERT_TRUE(engine::Files::WriteAtomic(DiskPath(4), "older"));
  ASSERT_TRUE(engine::Files::WriteAtomic(DiskPath(3).string() + ".part", "interrupted"));

  ASSERT_TRUE(manager_->LoadAssetBundle("darkforest", true, -1, false));
  RunFetches();
  ASSERT_EQ(outcomes_.size(), 1u);
  EXPECT_TRUE(outcomes_[0].success) << outcomes_[0].error;
  EXPECT_EQ(outcomes_[0].version, 5);
  EXPECT_EQ(engine::Files::Read(DiskPath(5)), bytes);
  EXPECT_FALSE(fs::exists(DiskPath(4)));
  EXPECT_FALSE(fs::exists(DiskPath(3).string() + ".part"));
  EXPECT_FALSE(fs::exists(DiskPath(5).string() + ".part"));
  for (const auto& path : spared) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_TRUE(manager_->IsAssetBundleDownloaded("darkforest", 5));
  EXPECT_FALSE(manager_->IsAssetBundleAvailable("darkforest"));  // a download-only fetch leaves nothing open
}

// Every way a download can be wrong ends in one failure event and leaves no file behind.
TEST_F(ResourceManagerTest, ABadDownloadFailsAndLeavesNothingOnDisk) {
  struct Case {
    const char* what;
    std::function<void(std::string&, PYXBundleData&)> spoil;
    const char* error;
    bool served = true;
  };
  const Case cases[] = {
      {"corrupt bytes", [](std::string& bytes, PYXBundleData&) { bytes[bytes.size() / 2] ^= 0x20; }, "checksum"},
      {"truncated", [](std::string& bytes, PYXBundleData&) { bytes.resize(bytes.size() - 10); }, "bytes, not"},
      {"larger than listed", [](std::string& bytes, PYXBundleData&) { bytes += "tail"; }, "larger than"},
      {"no digest listed", [](std::string&, PYXBundleData& listed) { listed.sha256.clear(); }, "no checksum"},
      {"not on the server", [](std::string&, PYXBundleData&) {}, "HTTP 404", false},
  };
  for (const Case& c : cases) {
    std::string bytes = PutUpDarkforest(5);
    c.spoil(bytes, list_.bundleList[0]);
    Serve(DownloadPath("darkforest"), bytes);
    if (!c.served) RemoveFile(DownloadPath("darkforest"));
    outcomes_.clear();
    ASSERT_TRUE(manager_->LoadAssetBundle("darkforest", true, -1, false)) << c.what;
    RunFetches();
    ASSERT_EQ(outcomes_.size(), 1u) << c.what;
    EXPECT_FALSE(outcomes_[0].success) << c.what;
    EXPECT_NE(outcomes_[0].error.find(c.error), std::string::npos) << c.what << ": " << outcomes_[0].error;
    EXPECT_FALSE(fs::exists(DiskPath(5))) << c.what;
    EXPECT_FALSE(fs::exists(DiskPath(5).string() + ".part")) << c.what;
    EXPECT_FALSE(manager_->IsAssetBundleDownloaded("darkforest")) << c.what;
  }
}

// A good stored copy is used without a request; a damaged one is deleted and fetched again.
TEST_F(ResourceManagerTest, AStoredCopyIsUsedOnlyWhileItChecksOut) {
  const std::string bytes = PutUpDarkforest(5);
  ASSERT_TRUE(engine::Files::WriteAtomic(DiskPath(5), bytes));
  manager_->LoadAssetBundle("darkforest", false, 5, false);
  RunFetches();
  ASSERT_TRUE(outcomes_.at(0).success) << outcomes_[0].error;
  EXPECT_EQ(Requests(DownloadPath("darkforest")), 0);

  std::string damaged = bytes;
  damaged[damaged.size() / 3] ^= 0x01;
  ASSERT_TRUE(engine::Files::WriteAtomic(DiskPath(5), damaged));
  outcomes_.clear();
  manager_->LoadAssetBundle("darkforest", false, 5, false);
  RunFetches();
  ASSERT_TRUE(outcomes_.at(0).success) << outcomes_[0].error;
  EXPECT_EQ(Requests(DownloadPath("darkforest")), 1);
  EXPECT_EQ(engine::Files::Read(DiskPath(5)), bytes);
}

// Built-in resources come first; a bundle adds its catalogue's assets by name.
TEST_F(ResourceManagerTest, AnOpenedBundleServesItsCatalogueBehindTheBuiltInResources) {
  ASSERT_TRUE(engine::Files::WriteAtomic(root_ / "builtin" / "Prefabs" / "shared_prefab.json", "built in"));
  const std::string bytes = MakeBundle("darkforest",
                                       {{"Prefabs/Varn/environments/darkforest/straight_prefab.json", "straight"},
                                        {"Prefabs/shared_prefab.json", "from the bundle"},
                                        {"Prefabs/spaced_prefab.json", "spaced"}},
                                       "straight_prefab\n\n   \nshared_prefab\nstraight_prefab\nspaced_prefab  \n");
  Serve(DownloadPath("darkforest"), bytes);
  list_.bundleList = {Listed("darkforest", 5, bytes)};
  manager_->LoadAssetBundle("darkforest", false, -1, false);
  RunFetches();
  ASSERT_TRUE(outcomes_.at(0).success) << outcomes_[0].error;
  EXPECT_TRUE(manager_->IsAssetBundleAvailable("darkforest"));

  EXPECT_EQ(manager_->Load("Prefabs/shared_prefab"), "built in");
  EXPECT_EQ(manager_->Load("Prefabs/Varn/environments/darkforest/straight_prefab"), "straight");
  EXPECT_EQ(manager_->Load("anywhere/straight_prefab"), "straight");  // by the file-name part
  // A line with trailing spaces is registered with them, so the plain name finds nothing.
  EXPECT_EQ(manager_->Load("other/spaced_prefab"), std::nullopt);

  manager_->UnloadAssetBundle("darkforest");
  EXPECT_FALSE(manager_->IsAssetBundleAvailable("darkforest"));
  EXPECT_EQ(manager_->Load("anywhere/straight_prefab"), std::nullopt);
  EXPECT_EQ(manager_->Load("Prefabs/shared_prefab"), "built in");
}

TEST_F(ResourceManagerTest, ABundleWithoutAUsableCatalogueIsRejectedAndDeleted) {
  const std::string bytes = MakeBundle("darkforest", {{"a.json", "{}"}}, "\n  \n");
  Serve(DownloadPath("darkforest"), bytes);
  list_.bundleList = {Listed("darkforest", 5, bytes)};
  manager_->LoadAssetBundle("darkforest", true, -1, false);
  RunFetches();
  ASSERT_EQ(outcomes_.size(), 1u);
  EXPECT_EQ(outcomes_[0].error, "catalog parse error");
  EXPECT_FALSE(fs::exists(DiskPath(5)));
  EXPECT_FALSE(manager_->IsAssetBundleDownloaded("darkforest"));
}

// Cancelling reports one failure; nothing more arrives from that fetch afterwards.
TEST_F(ResourceManagerTest, ACancelledFetchReportsOnceAndNothingAfter) {
  PutUpDarkforest(5);
  const auto loader = manager_->LoadAssetBundle("darkforest", true, -1, false);
  manager_->Update();
  manager_->Update();  // the download is under way
  manager_->CancelDownload("darkforest");
  ASSERT_EQ(outcomes_.size(), 1u);
  EXPECT_EQ(outcomes_[0].error, "CancelDownload called");
  loader->CancelDownload();
  for (int i = 0; i < 50; ++i) manager_->Update();
  EXPECT_EQ(outcomes_.size(), 1u);
  EXPECT_FALSE(manager_->IsFetching("darkforest"));
}

// Compressed bundles (the interface art, language packs) are opened from memory and never
// stored in the data folder itself: only the download cache keeps them.
TEST_F(ResourceManagerTest, ACompressedBundleIsOpenedFromMemoryOnly) {
  const std::string bytes = MakeBundle("hiresresources", {{"UI/atlas.bytes", "pixels"}}, "atlas\n");
  Serve(DownloadPath("hiresresources"), bytes);
  list_.bundleList = {Listed("hiresresources", 2, bytes)};
  manager_->LoadAssetBundle("hiresresources", false, -1, false);
  RunFetches();
  ASSERT_TRUE(outcomes_.at(0).success) << outcomes_[0].error;
  EXPECT_EQ(manager_->Load("UI/atlas"), "pixels");
  EXPECT_EQ(manager_->Load("elsewhere/atlas"), "pixels");
  for (const auto& entry : fs::directory_iterator(dataFolder_)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "DownloadedAssetBundles" || name == "cache") << "stored " << entry.path();
  }
  const auto cached = DownloadCache(DownloadCache::FolderIn(dataFolder_)).Newest("hiresresources");
  ASSERT_TRUE(cached.has_value());
  EXPECT_EQ(cached->version, 2);
  EXPECT_EQ(fs::file_size(cached->path), bytes.size());
}

// A bundle shipped with the game is opened where it lies, without a request.
TEST_F(ResourceManagerTest, AnEmbeddedBundleIsOpenedFromThePackagedFolder) {
  manager_->LoadAssetBundle("fernholt", false, 1, true);
  RunFetches();
  ASSERT_EQ(outcomes_.size(), 1u);
  EXPECT_NE(outcomes_[0].error.find("does not exist"), std::string::npos) << outcomes_[0].error;

  const std::string bytes = MakeBundle("fernholt", {{"Prefabs/fh_prefab.json", "fh"}}, "fh_prefab\n");
  ASSERT_TRUE(engine::Files::WriteAtomic(root_ / "packaged" / "fernholt_android_1_2_3.assetbundle", bytes));
  outcomes_.clear();
  manager_->LoadAssetBundle("fernholt", false, 1, true);
  RunFetches();
  ASSERT_TRUE(outcomes_.at(0).success) << outcomes_[0].error;
  EXPECT_EQ(manager_->Load("fh_prefab"), "fh");
  EXPECT_EQ(Requests(DownloadPath("fernholt")), 0);
}

TEST_F(ResourceManagerTest, ABundleWithoutAKnownVersionFailsBeforeAnyRequest) {
  EXPECT_EQ(manager_->LoadAssetBundle("darkforest", true, -1, false), nullptr);
  ASSERT_EQ(outcomes_.size(), 1u);
  EXPECT_FALSE(outcomes_[0].success);
  EXPECT_EQ(outcomes_[0].version, 77);
  EXPECT_EQ(Requests(DownloadPath("darkforest")), 0);
}

// An environment switch waits for its bundle inside its own routine.
class Switcher : public engine::Component {
 public:
  engine::Routine Switch(ResourceManager& manager) {
    co_await manager.LoadAssetBundleAndWait("darkforest", false, -1, false);
    switched = manager.IsAssetBundleAvailable("darkforest");
    done = true;
  }
  bool switched = false;
  bool done = false;
};

// The waiting form takes the build number when nothing else names a version, and ends with
// the fetch; meanwhile the bundle-only route finds assets that a built-in resource shadows.
TEST_F(ResourceManagerTest, TheWaitingFormEndsWithTheFetch) {
  ASSERT_TRUE(engine::Files::WriteAtomic(root_ / "builtin" / "straight_prefab.json", "built in"));
  const std::string bytes = MakeBundle("darkforest", {{"Prefabs/straight_prefab.json", "from the bundle"}}, "straight_prefab\n");
  ASSERT_TRUE(engine::Files::WriteAtomic(DiskPath(77), bytes));  // the build number's copy
  engine::Engine& engine = engine::Engine::Shared();
  engine.Reset();
  auto& switcher = engine.scene().CreateObject("switcher").AddComponent<Switcher>();
  switcher.StartCoroutine(switcher.Switch(*manager_));
  for (int frame = 0; frame < 100 && !switcher.done; ++frame) {
    manager_->Update();
    engine.Step(1.0 / 60.0);
  }
  EXPECT_TRUE(switcher.done);
  EXPECT_TRUE(switcher.switched);
  EXPECT_EQ(outcomes_.at(0).version, 77);
  EXPECT_EQ(manager_->Load("straight_prefab"), "built in");
  EXPECT_EQ(manager_->LoadFromAssetBundle("straight_prefab"), "from the bundle");
  engine.Reset();
}

}  // namespace
