/*
 * Checks the asset server from both ends: raw requests for its list and files, and a full fetch
 * through the game's content managers. SetUp packs one bundle into a temporary folder, StartServer
 * serves it from a second thread with a chosen fault, and the HTTP client is polled on the test's
 * own thread. The server must be stopped and its thread joined before the folder goes or another
 * server starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>

#include "asset_server.h"
#include "content/bundle_packer.h"
#include "content/pyx_bundle_manager.h"
#include "content/resource_manager.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/http_client.h"
#include "engine/resources.h"

namespace {

namespace fs = std::filesystem;

// The asset server, in-process on a free port, serving one packed darkforest bundle; the
// game's content managers fetch from it as they would from the real one.
class AssetServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("ambertrail_server_" + std::to_string(std::random_device{}()));
    ASSERT_TRUE(engine::Files::WriteAtomic(root_ / "from" / "Prefabs" / "straight_prefab.json", std::string(5000, 's')));
    ASSERT_TRUE(BundlePacker::Pack(root_ / "from", "darkforest", "1.2.3", root_ / "served"));
    // Lies beside the bundle but is not one, so it must neither appear in the list nor be served.
    ASSERT_TRUE(engine::Files::WriteAtomic(root_ / "served" / "notes.txt", "not a bundle"));
    fs::create_directories(root_ / "data");
    engine::Engine::Shared().Reset();
  }
  void TearDown() override {
    // Comes first, so that the server is no longer running when its folder is removed.
    StopServer();
    engine::Engine::Shared().Reset();
    fs::remove_all(root_);
  }
  void StartServer(AssetServerFault fault) {
    server_ = std::make_unique<AssetServer>(AssetServerOptions{root_ / "served", "kxqix", 7, fault});
    ASSERT_TRUE(server_->Load(nullptr));
    // Port 0 asks for a free port. The bound one is kept for Url, and binding before the thread
    // starts means it is known before the first request.
    port_ = server_->Bind(0);
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_->Listen(); });
  }
  void StopServer() {
    // Does nothing if no server was started or it has already been stopped, so TearDown can call
    // it after a test that stops its own.
    if (!thread_.joinable()) return;
    server_->Stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::shared_ptr<engine::HttpRequest> Get(const std::string& path) {
    engine::HttpRequestSettings settings;
    settings.url = Url(path);
    auto request = http_.Start(settings);
    // Polls for a limited number of rounds; a request still unfinished is returned as it is, and
    // the caller's checks then fail.
    for (int i = 0; i < 20000 && !request->IsDone(); ++i) {
      http_.Poll();
      if (!request->IsDone()) http_.Wait(1);
    }
    return request;
  }
  ContentConfig Config() const {
    ContentConfig config;
    config.dataFolder = root_ / "data";
    // The same version the bundle was packed with, which is part of its file name.
    config.applicationVersion = "1.2.3";
    config.pyxServer = Url("");
    return config;
  }
  // The list, then a download-only fetch of darkforest; the fetch's error, empty on success.
  std::string FetchDarkforest() {
    // Resources and managers are made anew for each fetch, so one case leaves no state in them for
    // the next; only the data folder carries over.
    engine::Resources resources;
    ResourceManager manager(Config(), http_, resources);
    PyxBundleManager assetList(Config(), http_, manager);
    engine::GameObject& requester = engine::Engine::Shared().scene().CreateObject("menu");
    assetList.RequestPYXAssetList(requester);
    for (int i = 0; i < 20000 && assetList.IsCheckInProgress(); ++i) {
      http_.Poll();
      assetList.Update();
      http_.Wait(1);
    }
    // Handed over only after the list check has ended, because the manager takes the bundle's
    // version from it.
    manager.UseAssetList(assetList.pyxAssetBundleData());
    // Unset means still waiting, an empty string means success and other text is the error.
    std::optional<std::string> outcome;
    manager.onAssetBundleLoadSuccess.Subscribe([&](const std::string&, std::int32_t, bool) { outcome = ""; });
    manager.onAssetBundleLoadFailure.Subscribe([&](const std::string&, std::int32_t, const std::string& error) {
      // A failure without a message becomes "failed", as an empty string would read as success.
      outcome = error.empty() ? "failed" : error;
    });
    manager.LoadAssetBundle("darkforest", true, -1, false);
    for (int i = 0; i < 20000 && !outcome; ++i) {
      manager.Update();
      http_.Wait(1);
    }
    return outcome.value_or("never finished");
  }

  // Holds three folders: "from" with the unpacked source, "served" for the server and "data" for
  // the game's downloads.
  fs::path root_;
  std::unique_ptr<AssetServer> server_;
  std::thread thread_;
  int port_ = 0;
  engine::HttpClient http_;
};

TEST_F(AssetServerTest, TheListNamesEachBundleWithItsSizeAndDigest) {
  StartServer(AssetServerFault::None);
  const auto list = Get("/pyx/api/assetlist/kxqix");
  ASSERT_TRUE(list->Succeeded()) << list->Error();
  const auto reply = engine::ParseJson(list->Body());
  ASSERT_TRUE(reply);
  const auto& data = (*reply)["result"]["data"];
  // Exactly one entry, although the served folder also holds notes.txt.
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0]["fileName"], "darkforest_android_1_2_3.assetbundle");
  EXPECT_EQ(data[0]["assetVersion"], "7");
  // A SHA-256 digest is 32 bytes, written here as 64 hex digits.
  EXPECT_EQ(data[0]["sha256"].get<std::string>().size(), 64u);
  EXPECT_EQ(data[0]["size"], fs::file_size(root_ / "served" / "darkforest_android_1_2_3.assetbundle"));
}

TEST_F(AssetServerTest, OnlyListedFilesAreServed) {
  StartServer(AssetServerFault::None);
  const std::string base = "/pyx/api/downloadasset/kxqix/";
  // The correct path is tried first, so the refusals below cannot come from a wrong base path.
  EXPECT_TRUE(Get(base + "darkforest/darkforest_android_1_2_3.assetbundle")->Succeeded());
  // An unlisted file, encoded climbs out of the folder, an encoded absolute path, a real file
  // under another bundle's name, and a plain climb back to the unlisted file.
  for (const std::string path : {"darkforest/notes.txt", "darkforest/..%2Fdata%2FDownloadedAssetBundles", "darkforest/%2Fetc%2Fpasswd",
                                 "fernholt/darkforest_android_1_2_3.assetbundle", "darkforest/../../served/notes.txt"}) {
    const auto request = Get(base + path);
    // The failure must be an HTTP status: the server answered and refused, which a dropped
    // connection would not show.
    EXPECT_EQ(request->Failure(), engine::HttpFailure::HttpStatus) << path;
    EXPECT_EQ(request->StatusCode(), 404) << path;
  }
  EXPECT_EQ(Get("/pyx/api/assetlist/otherapp")->StatusCode(), 404);
}

TEST_F(AssetServerTest, TheGameFetchesFromItAndRefusesEveryFault) {
  struct Case {
    AssetServerFault fault;
    // Part of the expected message, looked for anywhere in the error.
    const char* error;  // empty: the fetch succeeds
  };
  const Case cases[] = {
      {AssetServerFault::None, ""},
      {AssetServerFault::Slow, ""},
      {AssetServerFault::Truncated, "bytes, not"},
      {AssetServerFault::Corrupt, "checksum"},
      {AssetServerFault::Oversize, "larger than"},
      {AssetServerFault::Redirect, "refused"},
      {AssetServerFault::ServerError, "failed"},      // no list: no version to fetch
      {AssetServerFault::NoResult, "failed"},
      {AssetServerFault::EmptyData, "failed"},
  };
  for (const Case& c : cases) {
    // Each case gets a new server on a port of its own; Config reads the port at each fetch, so it
    // follows.
    StartServer(c.fault);
    const std::string error = FetchDarkforest();
    if (std::string(c.error).empty()) {
      EXPECT_EQ(error, "") << static_cast<int>(c.fault);
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << static_cast<int>(c.fault) << ": " << error;
    }
    StopServer();
    // Emptied between cases, or a bundle stored by an earlier successful fetch could hide a later
    // fault.
    fs::remove_all(root_ / "data");
    fs::create_directories(root_ / "data");
  }
}

}  // namespace
