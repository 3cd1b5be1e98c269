#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/content_config.h"
#include "content/download_manager.h"
#include "content/downloadable_location.h"
#include "content/pyx_bundle_manager.h"
#include "content/resource_manager.h"
#include "content/single_bundle_download_manager.h"
#include "engine/engine.h"
#include "engine/http_client.h"
#include "game/served_content_status.h"
#include "game/served_language_packs.h"
#include "localisation/download_manager_localization.h"
#include "track/environment_set_presence.h"

namespace game {

// Content delivery as the game runs it: the HTTP client, the resource manager with its
// download record, the asset list and the environment batch, stepped once a frame in the
// engine's loop. It answers the set manager which sets are present (a set whose bundle is
// stored at its newest known version) and mounts the stored bundles, so their resources load.
// Created by every playing game session: bundles downloaded earlier are mounted even when no
// asset server is configured; only the asset list and the downloads need one.
class ContentServices : public EnvironmentSetPresence {
 public:
  // "pyx-server" and the other content settings, with the built-in version texts.
  static ContentConfig ConfigFromSettings();
  // The environment sets of the index as the batch downloads them, by set id.
  static std::vector<DownloadableLocation> EnvironmentLocations();

  explicit ContentServices(ContentConfig config);
  ~ContentServices() override;
  ContentServices(const ContentServices&) = delete;
  ContentServices& operator=(const ContentServices&) = delete;

  // The compatibility table, the stored bundles mounted, the set manager told which sets are
  // present, and the frame step hooked into the engine's loop.
  void Start();
  // One frame: the HTTP poll with every fetch, the asset list's reply, the batch's timer
  // and the screens' status.
  void Frame(float deltaTime);
  // At start, after a new asset list, after each completed download and after a batch: stored
  // bundles mounted, presence decided afresh.
  void RefreshSetPresence();
  // An asset server (or the alternative folder) is configured, so the screens may download.
  bool Served() const { return served_; }

  bool IsSetPresent(const EnvironmentSetBootstrapData& entry) const override;
  int PresentVersion(const EnvironmentSetBootstrapData& entry) const override;

  engine::HttpClient& Http() { return http_; }
  ResourceManager& Resources() { return resources_; }
  PyxBundleManager& AssetList() { return assetList_; }
  DownloadManager& Downloads() { return downloads_; }
  ServedContentStatus& Status() { return status_; }
  ServedLanguagePacks& LanguagePacks() { return packs_; }
  DownloadManagerLocalization& Languages() { return languages_; }
  // The high-resolution interface art ("hiresresources").
  SingleBundleDownloadManager& Art() { return art_; }
  const std::filesystem::path& DataFolder() const { return resources_.Config().dataFolder; }

 private:
  void LoadCompatibilityTable();
  void MountStoredBundles();
  // The language packs and the art kept in the download cache, opened at start without a server.
  void OpenCachedBundles();
  const DownloadedAssetBundleInfo* StoredInfo(const std::string& bundleName) const;

  engine::HttpClient http_;
  ResourceManager resources_;
  PyxBundleManager assetList_;
  DownloadManager downloads_;
  ServedLanguagePacks packs_;
  DownloadManagerLocalization languages_;
  SingleBundleDownloadManager art_;
  ServedContentStatus status_;
  engine::Engine::HookToken hook_ = 0;
  engine::EventToken downloadedToken_ = 0;
  bool served_ = false;
  bool started_ = false;
  // A download completed inside a fetch's callback: presence is decided afresh at the next frame.
  bool presenceStale_ = false;
};

}  // namespace game
