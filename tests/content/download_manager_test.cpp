/*
 * Drives the download managers against the fixture's asset server and checks what the asking
 * object hears, what lands on disk and what is rewarded. A typical test puts bundles and a
 * matching asset list on the server, fetches that list, hands it to the resource manager and
 * starts a batch; without the hand-over no version can be resolved and the batch fails. Nothing
 * moves by itself, so Frames polls the managers until a condition holds. Results return as named
 * notifications collected by Requester and as the dialog, tip and reward callbacks recorded in
 * Launch. The shared engine is reset around each test.
 */
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "content/download_manager.h"
#include "content/pyx_bundle_manager.h"
#include "content/resource_manager.h"
#include "content/single_bundle_download_manager.h"
#include "content_fixture.h"
#include "engine/component.h"
#include "engine/engine.h"

namespace {

namespace fs = std::filesystem;

// The object that asked: it records every named notification it receives.
class Requester : public engine::Component {
 public:
  void Awake() override {
    // std::any_cast needs the exact type that was sent: a double here, or an int for the flags
    // below, would throw std::bad_any_cast instead of converting.
    RegisterMethod("OnProgressUpdate", [this](const std::any& value) { progress.push_back(std::any_cast<float>(value)); });
    RegisterMethod("OnEnvDownloadCheckDone", [this](const std::any& value) { done.push_back(std::any_cast<bool>(value)); });
    RegisterMethod("OnPYXRequestAssetListDone", [this](const std::any&) { ++listDone; });
    RegisterMethod("OnUIDownloadCheckDone", [this](const std::any& value) { uiDone.push_back(std::any_cast<bool>(value)); });
  }
  std::vector<float> progress;
  std::vector<bool> done;
  std::vector<bool> uiDone;
  int listDone = 0;
};

// The three content managers of one launch, over the fixture's folder and asset server.
struct Launch {
  // The callbacks capture this, so a Launch must stay where it was built; the tests hold it
  // through a unique_ptr and replace it whole to play a new launch.
  Launch(const ContentConfig& config, engine::HttpClient& http, engine::Resources& resources)
      : resourceManager(config, http, resources), assetList(config, http, resourceManager),
        downloads(resourceManager, assetList) {
    assetList.showErrorDialog = [this](const std::string& key) { dialogs.push_back(key); };
    assetList.showGameTip = [this] { ++tips; };
    downloads.grantDownloadReward = [this](int gems) { rewardedGems += gems; };
    // ambertrail is marked built in, so a batch over these three sets has only darkforest and
    // fernholt to fetch.
    downloads.SetLocations({{1, "darkforest", false}, {2, "fernholt", false}, {3, "ambertrail", true}});
    assetList.SetBundlesToRefresh({"darkforest", "fernholt"});
  }
  ResourceManager resourceManager;
  PyxBundleManager assetList;
  DownloadManager downloads;
  std::vector<std::string> dialogs;
  int tips = 0;
  int rewardedGems = 0;
};

class DownloadManagerTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // The reset comes before the object is created, since the raw pointer kept in requester_
    // points into the scene and dies with it.
    engine::Engine::Shared().Reset();
    requester_ = &engine::Engine::Shared().scene().CreateObject("menu").AddComponent<Requester>();
    // The handler runs on a server thread and reads the reply when the request arrives, so the
    // lock is needed and a test may change the reply between two fetches.
    server_.server().Get("/pyx/api/assetlist/kxqix", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      res.set_content(assetListReply_, "application/json");
    });
    launch_ = std::make_unique<Launch>(Config(), http_, resources_);
  }
  void TearDown() override {
    launch_.reset();
    engine::Engine::Shared().Reset();
    ContentTest::TearDown();
  }

  void SetAssetListReply(std::string reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    assetListReply_ = std::move(reply);
  }
  // Puts both environment bundles up as version `version` and the list that names them.
  void PutUpEnvironments(int version) {
    engine::Json data = engine::Json::array();
    for (const std::string base : {"darkforest", "fernholt"}) {
      const std::string bytes = MakeBundle(base, {{"Prefabs/" + base + "_prefab.json", "{}"}}, base + "_prefab\n");
      Serve(DownloadPath(base), bytes);
      // Size and digest are taken from the same bytes that are served, because a download that
      // differs from its listing is refused.
      const PYXBundleData listed = Listed(base, version, bytes);
      data.push_back({{"fileName", listed.fileName}, {"assetVersion", listed.assetVersion}, {"status", "ok"},
                      {"url", ""}, {"size", listed.size}, {"sha256", listed.sha256}, {"note", "ignored"}});
    }
    SetAssetListReply(engine::WriteJson({{"result", {{"data", data}}}}));
  }
  // Frames of 0.1 s until `done` holds, each one polling and stepping as the game does.
  template <typename Done>
  void Frames(Done done) {
    for (int i = 0; i < 20000 && !done(); ++i) {
      launch_->resourceManager.Update();
      launch_->assetList.Update();
      launch_->downloads.Update(0.1f);
      if (!done()) http_.Wait(1);
    }
    // A failed ASSERT_TRUE leaves only this helper, so the calling test still runs its remaining
    // checks. The condition can be called more than once per frame and must have no side effects.
    ASSERT_TRUE(done());
  }
  void FetchList() {
    launch_->assetList.RequestPYXAssetList(requester_->gameObject());
    Frames([&] { return !launch_->assetList.IsCheckInProgress(); });
    // The resource manager keeps reading through this pointer, so the list must stay alive as long
    // as it is used.
    launch_->resourceManager.UseAssetList(launch_->assetList.pyxAssetBundleData());
  }
  void RunBatch() {
    // Comparing with the earlier count lets a test run several batches, and still works when the
    // answer arrives inside DownloadAllLocations: with one old result, before is 1 and the second
    // entry ends the wait at once.
    const auto before = requester_->done.size();
    launch_->downloads.DownloadAllLocations(requester_->gameObject());
    Frames([&] { return requester_->done.size() > before; });
  }

  Requester* requester_ = nullptr;
  std::unique_ptr<Launch> launch_;
  std::string assetListReply_ = "{}";
};

TEST_F(DownloadManagerTest, TheAssetListNotifiesItsRequesterUnlessTheReplyCannotBeDecoded) {
  struct Case {
    const char* reply;
    bool ready;
    int notified, tips, dialogs;
  };
  // Three ways of not being ready are kept apart: an empty list still notifies the requester but
  // shows the tip, JSON without the result object shows the dialog and notifies nobody, and text
  // that is not JSON does none of these.
  const Case cases[] = {
      {R"({"result":{"data":[{"fileName":"darkforest_android_1_2_3.assetbundle","assetVersion":"2"}]}})", true, 1, 0, 0},
      {R"({"result":{"data":[]}})", false, 1, 1, 0},
      {R"({"data":[]})", false, 0, 0, 1},
      {"not json", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    launch_ = std::make_unique<Launch>(Config(), http_, resources_);
    requester_->listDone = 0;
    SetAssetListReply(c.reply);
    FetchList();
    EXPECT_EQ(launch_->assetList.IsReady(), c.ready) << c.reply;
    EXPECT_EQ(requester_->listDone, c.notified) << c.reply;
    EXPECT_EQ(launch_->tips, c.tips) << c.reply;
    EXPECT_EQ(launch_->dialogs.size(), static_cast<std::size_t>(c.dialogs)) << c.reply;
  }
}

TEST_F(DownloadManagerTest, ANewListRaisesTheNewestKnownVersionOfDownloadedBundles) {
  // Only the record is written, with no bundle file: version 1 is held, the list names 4, and the
  // newest known version goes from 1 to 4. fernholt is listed too, but a listing alone creates no
  // record.
  launch_->resourceManager.downloadedAssetBundles().UpdateAssetBundleDownload("darkforest", 1);
  PutUpEnvironments(4);
  FetchList();
  EXPECT_EQ(launch_->resourceManager.downloadedAssetBundles().GetLatestVersionNumber("darkforest"), 4);
  EXPECT_EQ(launch_->resourceManager.downloadedAssetBundles().FindInfo("fernholt"), nullptr);  // never downloaded
}

TEST_F(DownloadManagerTest, ABatchFetchesEverySetNotBuiltInAndReportsProgressAndSuccess) {
  PutUpEnvironments(3);
  FetchList();
  RunBatch();
  EXPECT_EQ(requester_->done, std::vector<bool>{true});
  ASSERT_GE(requester_->progress.size(), 2u);
  EXPECT_FLOAT_EQ(requester_->progress.back(), 1.0f);
  for (std::size_t i = 1; i < requester_->progress.size(); ++i) EXPECT_GE(requester_->progress[i], requester_->progress[i - 1]);
  EXPECT_TRUE(launch_->downloads.HaveAllLocationsBeenDownloaded());
  EXPECT_TRUE(fs::exists(AssetBundleNaming::GetAssetBundleDiskPath(dataFolder_, "darkforest", "1.2.3", 3)));
  EXPECT_TRUE(fs::exists(AssetBundleNaming::GetAssetBundleDiskPath(dataFolder_, "fernholt", "1.2.3", 3)));
  EXPECT_EQ(Requests(DownloadPath("ambertrail")), 0);
  EXPECT_FALSE(launch_->downloads.IsDownloading());
}

// The requester hears the progress when the batch starts and then every 0.3 s, and the
// progress is the running fetch's received share within its place in the batch.
TEST_F(DownloadManagerTest, ProgressIsSentAtTheStartAndEveryUpdateInterval) {
  PutUpEnvironments(3);
  FetchList();
  stall_ = true;
  launch_->downloads.DownloadAllLocations(requester_->gameObject());
  ASSERT_EQ(requester_->progress.size(), 1u);
  EXPECT_FLOAT_EQ(requester_->progress[0], 0.0f);
  // Only the resource manager is polled here. Leaving out downloads.Update keeps its interval
  // clock at zero, so the count of sends further down is exact.
  for (int i = 0; i < 20000 && launch_->downloads.GetTotalDownloadProgress() == 0.0f; ++i) {
    launch_->resourceManager.Update();
    http_.Wait(1);
  }
  const float share = launch_->downloads.GetTotalDownloadProgress();
  // The last set of the list goes first: ten bytes of it, at 0.95 of a fetch, in the first half.
  const float fetched = 10.0f / static_cast<float>(files_.at(DownloadPath("fernholt")).size());
  EXPECT_NEAR(share, fetched * 0.95f / 2.0f, 1e-6);

  // Two frames of 0.15 s fill one 0.3 s interval, so six frames add three sends to the first one,
  // four in all.
  for (int frame = 0; frame < 6; ++frame) launch_->downloads.Update(0.15f);  // 0.9 s
  ASSERT_EQ(requester_->progress.size(), 4u);
  EXPECT_FLOAT_EQ(requester_->progress.back(), share);
  launch_->downloads.CancelDownload();
  stall_ = false;
}

TEST_F(DownloadManagerTest, ABatchWithNothingToFetchCompletesAtOnceWithoutProgress) {
  launch_->downloads.SetLocations({{3, "ambertrail", true}});
  // No asset list was fetched, yet this succeeds, because a built-in set needs no version. The
  // answer comes inside the call, without a frame, and an empty batch earns no reward.
  launch_->downloads.DownloadAllLocations(requester_->gameObject());
  EXPECT_EQ(requester_->done, std::vector<bool>{true});
  EXPECT_TRUE(requester_->progress.empty());
  EXPECT_EQ(launch_->rewardedGems, 0);
}

// A failure ends the batch and always reaches the requester, with the error dialog shown.
TEST_F(DownloadManagerTest, AFailedFetchEndsTheBatchAndIsReported) {
  PutUpEnvironments(3);
  FetchList();
  // Both files go while both stay listed, so versions resolve and the request itself fails,
  // whichever set is fetched first.
  RemoveFile(DownloadPath("darkforest"));
  RemoveFile(DownloadPath("fernholt"));
  RunBatch();
  EXPECT_EQ(requester_->done, std::vector<bool>{false});
  EXPECT_EQ(launch_->dialogs, std::vector<std::string>{"Msg_DownloadFailLong"});
  EXPECT_FALSE(launch_->downloads.IsDownloading());
  EXPECT_EQ(launch_->rewardedGems, 0);

  // No list at all: the version cannot be resolved, which fails before any request.
  launch_ = std::make_unique<Launch>(Config(), http_, resources_);
  RunBatch();
  EXPECT_EQ(requester_->done, (std::vector<bool>{false, false}));
}

TEST_F(DownloadManagerTest, ASetThatLeavesTheListDuringABatchEndsItAsFailed) {
  PutUpEnvironments(3);
  FetchList();
  launch_->downloads.DownloadAllLocations(requester_->gameObject());
  // The list is emptied while the batch is under way, so the batch cannot rely on the sets it saw
  // at the start.
  launch_->downloads.SetLocations({});
  Frames([&] { return !requester_->done.empty(); });
  EXPECT_EQ(requester_->done, std::vector<bool>{false});
  EXPECT_FALSE(launch_->downloads.IsDownloading());
}

TEST_F(DownloadManagerTest, ASecondBatchWhileOneRunsIsRefusedAndLeavesItAlone) {
  PutUpEnvironments(3);
  FetchList();
  launch_->downloads.DownloadAllLocations(requester_->gameObject());
  ASSERT_TRUE(launch_->downloads.IsDownloading());
  launch_->downloads.DownloadAllLocations(requester_->gameObject());
  // The refusal shows only in the dialog. The requester gets no false for it, which is why the
  // single true below belongs to the first batch.
  EXPECT_EQ(launch_->dialogs, std::vector<std::string>{"Msg_DownloadFailLong"});
  Frames([&] { return !requester_->done.empty(); });
  EXPECT_EQ(requester_->done, std::vector<bool>{true});
}

// The reward comes with the first completed batch of a launch only; a new launch earns it again.
TEST_F(DownloadManagerTest, TheDownloadRewardIsGrantedOncePerLaunch) {
  PutUpEnvironments(3);
  FetchList();
  RunBatch();
  EXPECT_EQ(launch_->rewardedGems, DownloadManager::kDownloadRewardGems);

  PutUpEnvironments(4);
  FetchList();
  RunBatch();
  EXPECT_EQ(requester_->done, (std::vector<bool>{true, true}));
  EXPECT_EQ(Requests(DownloadPath("darkforest")), 2);  // the second batch did fetch version 4
  EXPECT_EQ(launch_->rewardedGems, DownloadManager::kDownloadRewardGems);

  launch_ = std::make_unique<Launch>(Config(), http_, resources_);
  // The data folder outlives the Launch, so version 4 still counts as downloaded; without a newer
  // version there would be nothing to fetch and no reward.
  PutUpEnvironments(5);
  FetchList();
  RunBatch();
  EXPECT_EQ(launch_->rewardedGems, DownloadManager::kDownloadRewardGems);
}

TEST_F(DownloadManagerTest, ACancelledBatchStopsQuietly) {
  PutUpEnvironments(3);
  FetchList();
  launch_->downloads.DownloadAllLocations(requester_->gameObject());
  launch_->downloads.CancelDownload();
  for (int i = 0; i < 20; ++i) launch_->resourceManager.Update();
  EXPECT_FALSE(launch_->downloads.IsDownloading());
  // Idle progress reads 1, not 0, so it cannot tell a cancelled batch from a finished one.
  EXPECT_FLOAT_EQ(launch_->downloads.GetTotalDownloadProgress(), 1.0f);
  EXPECT_TRUE(launch_->dialogs.empty());
  EXPECT_FALSE(fs::exists(AssetBundleNaming::GetAssetBundleDiskPath(dataFolder_, "fernholt", "1.2.3", 3).string() + ".part"));
}

// The art manager and the environment batch share the resource manager's events; each
// answers only for its own bundle.
TEST_F(DownloadManagerTest, TheArtDownloadAndTheBatchRunSideBySide) {
  PutUpEnvironments(3);
  const std::string art = MakeBundle("hiresresources", {{"UI/atlas.bytes", "pixels"}}, "atlas\n");
  Serve(DownloadPath("hiresresources"), art);
  FetchList();
  // A copy is extended with the art bundle, since the original belongs to the asset list.
  PYXVersionResultData list = *launch_->assetList.pyxAssetBundleData();
  list.bundleList.push_back(Listed("hiresresources", 2, art));
  launch_->resourceManager.UseAssetList(&list);

  SingleBundleDownloadManager ui(launch_->resourceManager, "hiresresources", SingleBundleDownloadManager::kUiCompletion);
  ui.CheckLoad(requester_->gameObject());
  ui.CheckLoad(requester_->gameObject());  // a second ask while it runs starts nothing more
  launch_->downloads.DownloadAllLocations(requester_->gameObject());
  Frames([&] { return !requester_->done.empty() && !requester_->uiDone.empty(); });
  EXPECT_EQ(requester_->uiDone, std::vector<bool>{true});
  EXPECT_EQ(requester_->done, std::vector<bool>{true});
  EXPECT_EQ(Requests(DownloadPath("hiresresources")), 1);
  EXPECT_EQ(launch_->resourceManager.Load("UI/atlas"), "pixels");
  EXPECT_FALSE(ui.IsLoading());
}

TEST_F(DownloadManagerTest, AFailedArtDownloadIsReported) {
  SingleBundleDownloadManager ui(launch_->resourceManager, "hiresresources", SingleBundleDownloadManager::kUiCompletion);
  ui.CheckLoad(requester_->gameObject());  // no list: no version, so it fails at once
  EXPECT_EQ(requester_->uiDone, std::vector<bool>{false});

  const std::string art = MakeBundle("hiresresources", {{"UI/atlas.bytes", "pixels"}}, "atlas\n");
  PYXVersionResultData list;
  list.bundleList.push_back(Listed("hiresresources", 2, art));
  launch_->resourceManager.UseAssetList(&list);
  ui.CheckLoad(requester_->gameObject());  // listed, but not on the server
  // The first false is already there, so the second answer brings the count to two.
  Frames([&] { return requester_->uiDone.size() == 2; });
  EXPECT_EQ(requester_->uiDone, (std::vector<bool>{false, false}));
}

}  // namespace
