#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/downloadable_location.h"
#include "content/pyx_bundle_manager.h"
#include "content/resource_manager.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/handle.h"

// Fetches every environment set that is not built in and not at its newest version, one
// after the other, download only. The requester hears "OnProgressUpdate" (0..1) every
// UdateInterval seconds and "OnEnvDownloadCheckDone" (success) once at the end; a failure
// ends the whole batch and is always reported.
class DownloadManager {
 public:
  using Requester = engine::Handle<engine::GameObject>;
  static constexpr float UdateInterval = 0.3f;
  static constexpr int kDownloadRewardGems = 3;

  DownloadManager(ResourceManager& resources, PyxBundleManager& assetList);
  ~DownloadManager();
  DownloadManager(const DownloadManager&) = delete;
  DownloadManager& operator=(const DownloadManager&) = delete;

  // The environment bootstrap list, from the track's environment sets.
  void SetLocations(std::vector<DownloadableLocation> locations) { locations_ = std::move(locations); }

  void DownloadAllLocations(Requester requester);
  // Counts the progress timer down; call once a frame.
  void Update(float deltaTime);

  bool IsDownloading() const { return !loadingBundleName_.empty(); }
  const std::string& LoadingBundleName() const { return loadingBundleName_; }
  bool IsDownloadInProgress() const { return loader_ != nullptr; }
  bool HaveAllLocationsBeenDownloaded() const;
  float GetTotalDownloadProgress() const;
  void CancelDownload();
  void StopTimer() { timerRunning_ = false; }
  void ResetUpdateTimer() { mTimer_ = UdateInterval; }

  // Set by the game. Before a batch: release idle pooled track meshes. The reward for the
  // first completed batch of this launch: the gems added and the profile saved. After a
  // completed batch: the store list and the menu badges refreshed.
  std::function<void()> freeMemory;
  std::function<void(int gems)> grantDownloadReward;
  std::function<void()> afterBatchCompleted;

 private:
  bool NeedsDownload(const DownloadableLocation& location) const;
  const DownloadableLocation* FindLocation(int setId) const;
  void StartNextDownload();
  void OnAssetBundleLoaded(const std::string& name);
  void OnAssetBundleLoadedFailure(const std::string& name, const std::string& error);
  void FinishUp();
  void SendProgress();
  void NotifyDone(bool success);

  ResourceManager& resources_;
  PyxBundleManager& assetList_;
  std::vector<DownloadableLocation> locations_;
  Requester requester_;
  std::vector<int> loaderQueue_;
  int downloadsTriggered_ = 0;
  std::string loadingBundleName_;
  std::shared_ptr<AssetBundleLoader> loader_;
  float progress_ = 1.0f;
  float mTimer_ = 0.0f;
  bool timerRunning_ = false;
  engine::EventToken successToken_ = 0;
  engine::EventToken failureToken_ = 0;
  // Once per launch: this single instance lives as long as the process, and is not saved.
  bool gotGemReward_ = false;
};
