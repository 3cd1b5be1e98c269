/*
 * Checks what the content status reports after an asset-list request and after a download request.
 * The fixture starts a local HTTP server, points a fresh content service at it and an empty
 * temporary folder, and steps frames by hand until a callback answers. One test walks through good
 * and bad list replies, rebuilding the fixture for each; the other restarts the service over a
 * folder that already holds the worlds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/engine.h"
#include "game/content_services.h"
#include "support/downloaded_worlds.h"
#include "support/loopback_server.h"

namespace {

namespace fs = std::filesystem;

// What a screen sees of content delivery with an asset server configured, against a
// loopback server whose asset-list reply each case chooses.
class ServedContentStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Shared().Reset();
    folder_ = fs::temp_directory_path() / ("ambertrail_served_status_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
    // The handler reads status_ and reply_ when a request arrives, so a test can set them after
    // SetUp, as long as it does so before asking for the list.
    server_.server().Get("/pyx/api/assetlist/kxqix", [this](const httplib::Request&, httplib::Response& res) {
      res.status = status_;
      res.set_content(reply_, "application/json");
    });
    server_.Start();
    ContentConfig config;
    config.dataFolder = folder_;
    config.applicationVersion = "1.2.3";
    config.pyxServer = server_.Url("");
    services_ = std::make_unique<game::ContentServices>(config);
    services_->Start();
  }
  void TearDown() override {
    // The services go first, while the server, the engine and the data folder they were built on
    // still exist.
    services_.reset();
    server_.Stop();
    engine::Engine::Shared().Reset();
    fs::remove_all(folder_);
  }
  // Frames stepped until the callback spoke (or a generous bound passed).
  void StepUntil(const std::optional<bool>& heard) {
    // At 0.02 a frame, 4000 frames step 80 seconds of service time. Running out is not reported
    // here, so callers must check that heard holds a value.
    for (int frame = 0; frame < 4000 && !heard; ++frame) {
      services_->Frame(0.02f);
      services_->Http().Wait(2);
    }
  }

  fs::path folder_;
  LoopbackServer server_;
  int status_ = 200;
  std::string reply_;
  std::unique_ptr<game::ContentServices> services_;
};

struct ListCase {
  const char* name;
  int status;
  const char* reply;
  bool listed;
};

TEST_F(ServedContentStatusTest, TheAskingScreenHearsWhetherTheListCame) {
  const ListCase cases[] = {
      {"a list", 200, R"({"result":{"data":[{"fileName":"corvale_android_1_2_3.assetbundle","assetVersion":"2"}]}})", true},
      {"no result", 200, R"({"other":1})", false},
      {"a server error", 500, "", false},
      {"not JSON", 200, "<html>", false},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once; rebuilding here gives each case new services and
    // an empty folder, so a list from an earlier case cannot satisfy a later one.
    TearDown();
    SetUp();
    status_ = c.status;
    reply_ = c.reply;
    std::optional<bool> heard;
    services_->Status().RequestAssetList([&heard](bool listed) { heard = listed; });
    StepUntil(heard);
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(*heard, c.listed);
    EXPECT_EQ(services_->Status().IsAssetListPresent(), c.listed);
    // Even the 500 and the unparsable replies count as a connection: only the list is missing.
    EXPECT_TRUE(services_->Status().HasConnection());
  }
}

// A fresh device lacks the two worlds that ship as downloads; once they are stored, the batch
// has nothing to fetch and succeeds at once.
TEST_F(ServedContentStatusTest, WithEveryWorldOnTheDeviceTheEnvironmentBatchSucceedsAtOnce) {
  EXPECT_FALSE(services_->Status().AreAllSetsAvailable());
  services_.reset();
  ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
  ContentConfig config;
  config.dataFolder = folder_;
  config.applicationVersion = AMBERTRAIL_VERSION;
  config.pyxServer = server_.Url("");
  services_ = std::make_unique<game::ContentServices>(config);
  services_->Start();
  std::optional<bool> heard;
  services_->Status().StartDownload(ContentDeliveryStatus::Download::Environments, [&heard](bool ok) { heard = ok; });
  // No frame is stepped before this check, so the callback must have run inside StartDownload
  // itself.
  ASSERT_TRUE(heard.has_value());
  EXPECT_TRUE(*heard);
  EXPECT_FALSE(services_->Status().IsDownloading(ContentDeliveryStatus::Download::Environments));
  EXPECT_FLOAT_EQ(services_->Status().Progress(ContentDeliveryStatus::Download::Environments), 1.0f);
  EXPECT_TRUE(services_->Status().AreAllSetsAvailable());
  EXPECT_TRUE(services_->Status().AreAllSetsAtLatestVersion());
}

}  // namespace
