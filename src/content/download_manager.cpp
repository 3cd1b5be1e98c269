/*
 * Downloads the missing or outdated environment sets one after another and reports to a requester.
 * DownloadAllLocations fills a queue and subscribes to the resource manager's events; each success
 * starts the next fetch, and the last success or the first failure of the awaited bundle ends the
 * batch through FinishUp. loadingBundleName_ links the events to the batch, since they also arrive
 * for bundles that others asked for. Update only paces the progress messages.
 */
#include "content/download_manager.h"

#include "content/downloaded_asset_bundle_info.h"

DownloadManager::DownloadManager(ResourceManager& resources, PyxBundleManager& assetList)
    : resources_(resources), assetList_(assetList) {}

// The subscribed callbacks capture this, so they must be gone before the object is.
DownloadManager::~DownloadManager() {
  resources_.onAssetBundleLoadSuccess.Unsubscribe(successToken_);
  resources_.onAssetBundleLoadFailure.Unsubscribe(failureToken_);
}

bool DownloadManager::NeedsDownload(const DownloadableLocation& location) const {
  if (location.embedded) return false;
  const auto& tracker = resources_.downloadedAssetBundles();
  const auto* info = tracker.FindInfo(location.bundleName);
  // A bundle may be recorded while its file is missing; that counts as not on disk, whatever its
  // version.
  const bool onDisk = info && info->version != DownloadedAssetBundleInfo::kFileMissing;
  return !(onDisk && tracker.IsAssetBundleDownloadedLastestVersion(location.bundleName));
}

const DownloadableLocation* DownloadManager::FindLocation(int setId) const {
  for (const auto& location : locations_) {
    if (location.setId == setId) return &location;
  }
  return nullptr;
}

bool DownloadManager::HaveAllLocationsBeenDownloaded() const {
  for (const auto& location : locations_) {
    if (NeedsDownload(location)) return false;
  }
  return true;
}

void DownloadManager::DownloadAllLocations(Requester requester) {
  if (IsDownloading()) {
    return assetList_.ShowPYXDownloadError(
        "Msg_DownloadFailLong", "DownloadManager::DownloadAllLocations: already downloading '" + loadingBundleName_ + "'");
  }
  // Stored before the empty-queue exit, because NotifyDone sends its answer to this requester.
  requester_ = requester;
  loaderQueue_.clear();
  for (const auto& location : locations_) {
    if (NeedsDownload(location)) loaderQueue_.push_back(location.setId);
  }
  downloadsTriggered_ = static_cast<int>(loaderQueue_.size());
  if (downloadsTriggered_ == 0) return NotifyDone(true);

  if (freeMemory) freeMemory();
  // Both events are subscribed before the first fetch, which may fail while it is being started.
  successToken_ = resources_.onAssetBundleLoadSuccess.Subscribe(
      [this](const std::string& name, std::int32_t, bool) { OnAssetBundleLoaded(name); }, this);
  failureToken_ = resources_.onAssetBundleLoadFailure.Subscribe(
      [this](const std::string& name, std::int32_t, const std::string& error) { OnAssetBundleLoadedFailure(name, error); }, this);
  progress_ = 0.0f;
  StartNextDownload();
  if (!IsDownloading()) return;  // the first fetch already failed and ended the batch
  SendProgress();
  timerRunning_ = true;
  mTimer_ = UdateInterval;
}

// Needs a queue that is not empty. Sets are taken from the back, so with 1, 2 and 3 queued, 3 is
// fetched first.
void DownloadManager::StartNextDownload() {
  const int setId = loaderQueue_.back();
  loaderQueue_.pop_back();
  const DownloadableLocation* location = FindLocation(setId);
  if (!location) {  // the list changed under the batch: end it as failed rather than guess
    loadingBundleName_ = "set " + std::to_string(setId);
    return OnAssetBundleLoadedFailure(loadingBundleName_, "no such environment set");
  }
  // Set before the load call, because a failure raised inside it is matched against this name.
  loadingBundleName_ = location->bundleName;
  // A fetch that cannot start raises the failure event at once, which ends the batch.
  loader_ = resources_.LoadAssetBundle(location->bundleName, true, -1, location->embedded);
}

void DownloadManager::OnAssetBundleLoaded(const std::string& name) {
  if (name != loadingBundleName_) return;  // another manager's bundle
  loadingBundleName_.clear();
  if (!loaderQueue_.empty() && loader_) return StartNextDownload();
  // Sent before FinishUp clears the loader and the counters the value is computed from.
  SendProgress();
  FinishUp();
  // The flag is set before the grant, so later batches of this manager give no second reward.
  if (!gotGemReward_) {
    gotGemReward_ = true;
    if (grantDownloadReward) grantDownloadReward(kDownloadRewardGems);
  }
  // The batch state is already reset, so a requester that starts a new batch from this message
  // meets a clean manager.
  NotifyDone(true);
  if (afterBatchCompleted) afterBatchCompleted();
}

void DownloadManager::OnAssetBundleLoadedFailure(const std::string& name, const std::string& error) {
  // A failure of some other bundle is shown but does not end the batch.
  if (name != loadingBundleName_) {
    return assetList_.ShowPYXDownloadError("Msg_DownloadFailLong", "DownloadManager::OnAssetBundleLoadedFailure: expecting bundle name '" +
                                                                       loadingBundleName_ + "' but got '" + name + "'");
  }
  // The message must be built before FinishUp: StartNextDownload passes loadingBundleName_ itself
  // as name, and FinishUp clears it.
  assetList_.ShowPYXDownloadError("Msg_DownloadFailLong",
                                  "DownloadManager::OnAssetBundleLoadedFailure: assetBundleName='" + name + "' error=" + error);
  SendProgress();
  FinishUp();
  NotifyDone(false);
}

// Leaves requester_ alone, so the NotifyDone that follows can still reach it.
void DownloadManager::FinishUp() {
  resources_.onAssetBundleLoadSuccess.Unsubscribe(successToken_);
  resources_.onAssetBundleLoadFailure.Unsubscribe(failureToken_);
  successToken_ = failureToken_ = 0;
  loaderQueue_.clear();
  loader_.reset();
  loadingBundleName_.clear();
  downloadsTriggered_ = 0;
  progress_ = 1.0f;
  StopTimer();
}

// Each bundle has an equal share, whatever its size. With 4 triggered and 2 still queued, 1 is
// done; a loader at 0.5 gives 1.5 / 4 = 0.375. Without a loader the result is 1.
float DownloadManager::GetTotalDownloadProgress() const {
  if (!loader_ || downloadsTriggered_ == 0) return 1.0f;
  const float done = static_cast<float>(downloadsTriggered_ - 1 - static_cast<int>(loaderQueue_.size()));
  return (done + loader_->GetProgress()) / static_cast<float>(downloadsTriggered_);
}

void DownloadManager::Update(float deltaTime) {
  if (!timerRunning_) return;
  mTimer_ -= deltaTime;
  if (mTimer_ > 0.0f) return;
  SendProgress();
  // The full interval starts again, so a long frame sends one message and not several.
  mTimer_ = UdateInterval;
}

void DownloadManager::CancelDownload() {
  // Unsubscribed first: the cancel's own failure event is not a batch failure to report.
  resources_.onAssetBundleLoadSuccess.Unsubscribe(successToken_);
  resources_.onAssetBundleLoadFailure.Unsubscribe(failureToken_);
  successToken_ = failureToken_ = 0;
  if (loader_) {
    // The loader is still held here because its base name is the key for the cancel. The requester
    // gets no message on this route.
    resources_.CancelDownload(loader_->assetBundleBaseName());
    loader_.reset();
  }
  loadingBundleName_.clear();
  loaderQueue_.clear();
  downloadsTriggered_ = 0;
  progress_ = 1.0f;
  StopTimer();
}

void DownloadManager::SendProgress() {
  // The requester may be gone by now; then the message is dropped and the batch goes on.
  if (auto* requester = requester_.Get()) requester->SendMessage("OnProgressUpdate", GetTotalDownloadProgress());
}

void DownloadManager::NotifyDone(bool success) {
  if (auto* requester = requester_.Get()) requester->SendMessage("OnEnvDownloadCheckDone", success);
}
