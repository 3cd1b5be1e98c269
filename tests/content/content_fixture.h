#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "content/asset_bundle_naming.h"
#include "content/content_config.h"
#include "content/pyx_bundle_data.h"
#include "engine/asset_bundle_writer.h"
#include "engine/files.h"
#include "engine/http_client.h"
#include "engine/resources.h"
#include "engine/sha256.h"
#include "support/loopback_server.h"

// A data folder whose own path names a bundle (so a careless cleanup would show), a loopback
// asset server that serves whatever files the test puts up, and the config pointing at both.
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("ambertrail_content_" + std::to_string(std::random_device{}()));
    dataFolder_ = root_ / "darkforest_android_data";
    std::filesystem::create_directories(dataFolder_);
    std::filesystem::create_directories(root_ / "builtin");
    server_.server().Get(R"(/pyx/api/downloadasset/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      ++requests_[req.path];
      const auto file = files_.find(req.path);
      if (file == files_.end()) {
        res.status = 404;
        return;
      }
      if (!stall_) return res.set_content(file->second, "application/octet-stream");
      // Announces the whole file, sends ten bytes and waits until the test lets it go.
      const std::string bytes = file->second;
      res.set_content_provider(bytes.size(), "application/octet-stream", [this, bytes](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset == 0) return sink.write(bytes.data(), 10);
        while (stall_ && server_.server().is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return false;
      });
    });
    server_.Start();
    resources_.SetRoots({root_ / "builtin"});
  }
  void TearDown() override {
    stall_ = false;
    server_.Stop();
    std::filesystem::remove_all(root_);
  }

  ContentConfig Config() const {
    ContentConfig config;
    config.dataFolder = dataFolder_;
    config.packagedFolder = root_ / "packaged";
    config.applicationVersion = "1.2.3";
    config.buildNumber = 77;
    config.pyxServer = server_.Url("");
    return config;
  }
  static std::string DownloadPath(const std::string& base) {
    return "/pyx/api/downloadasset/kxqix/" + base + "/" + AssetBundleNaming::GetFullAssetBundleName(base, "1.2.3");
  }
  // A bundle of `base` holding `entries` and a catalogue of `catalog`.
  std::string MakeBundle(const std::string& base, engine::AssetBundleWriter::Entries entries, const std::string& catalog) {
    entries[AssetBundleNaming::GetCatalogEntryName(base, "1.2.3")] = catalog;
    const auto path = root_ / "made.assetbundle";
    EXPECT_TRUE(engine::AssetBundleWriter::Write(path, entries));
    return *engine::Files::Read(path);
  }
  void Serve(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[path] = std::move(bytes);
  }
  void RemoveFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.erase(path);
  }
  int Requests(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_[path];
  }
  // A list entry as the asset server gives it: size and digest of the served bytes.
  static PYXBundleData Listed(const std::string& base, int version, const std::string& bytes) {
    PYXBundleData data;
    data.fileName = AssetBundleNaming::GetFullAssetBundleName(base, "1.2.3");
    data.assetVersion = std::to_string(version);
    data.size = bytes.size();
    data.sha256 = engine::Sha256::Of(bytes);
    return data;
  }

  std::filesystem::path root_, dataFolder_;
  LoopbackServer server_;
  engine::HttpClient http_;
  engine::Resources resources_;
  std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<std::string, int> requests_;
  std::atomic<bool> stall_{false};
};
