/*
 * Runs one bundle fetch at a time and reports it to the latest requester. CheckLoad subscribes to
 * the resource manager's two events and starts the fetch; the event that names this bundle reaches
 * Finish, which unsubscribes, returns to idle and sends the completion message. The
 * ResourceManager must outlive this object, because the destructor unsubscribes from it.
 */
#include "content/single_bundle_download_manager.h"

SingleBundleDownloadManager::SingleBundleDownloadManager(ResourceManager& resources, std::string bundleName,
                                                         std::string completionMessage)
    : resources_(resources), bundleName_(std::move(bundleName)), completionMessage_(std::move(completionMessage)) {}

SingleBundleDownloadManager::~SingleBundleDownloadManager() { Unsubscribe(); }

void SingleBundleDownloadManager::SetBundleName(std::string name) {
  if (!loading_) bundleName_ = std::move(name);
}

void SingleBundleDownloadManager::CheckLoad(Requester requester) {
  requester_ = requester;
  if (loading_) return;  // the fetch under way tells the new requester
  Subscribe();
  // Set before the call below, because a fetch that fails at once runs Finish inside it; the flag
  // then reads false, and the loader and the progress message are skipped.
  loading_ = true;
  // A fetch that cannot start raises its failure at once, which finishes this check.
  auto loader = resources_.LoadAssetBundle(bundleName_, false, -1, false);
  if (loading_) loader_ = std::move(loader);
  if (auto* object = requester_.Get(); object && loading_) object->SendMessage("OnProgressUpdate", GetProgress());
}

void SingleBundleDownloadManager::Subscribe() {
  successToken_ = resources_.onAssetBundleLoadSuccess.Subscribe(
      [this](const std::string& name, std::int32_t, bool) { Finish(name, true); }, this);
  failureToken_ = resources_.onAssetBundleLoadFailure.Subscribe(
      [this](const std::string& name, std::int32_t, const std::string&) { Finish(name, false); }, this);
}

void SingleBundleDownloadManager::Unsubscribe() {
  resources_.onAssetBundleLoadSuccess.Unsubscribe(successToken_);
  resources_.onAssetBundleLoadFailure.Unsubscribe(failureToken_);
  successToken_ = failureToken_ = 0;
}

void SingleBundleDownloadManager::Finish(const std::string& name, bool success) {
  if (name != bundleName_) return;  // the environment batch's or the other manager's bundle
  // State is cleared before the message goes out, so a requester that calls CheckLoad from its
  // handler starts a new fetch.
  Unsubscribe();
  loader_.reset();
  loading_ = false;
  if (auto* object = requester_.Get()) object->SendMessage(completionMessage_, success);
}
