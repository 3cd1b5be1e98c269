/*
 * Fetches the asset list over HTTP and uses it to raise the newest known versions in the download
 * record. A request sets bundleVersioncheck_, StartBundleVersionCheck consumes that flag and
 * starts the transfer, and Update reads the reply once the transfer is done. A list with entries
 * replaces the held one; the requester is told afterwards, unless the reply failed or could not be
 * decoded. inProgress_ keeps a second transfer from starting in between.
 */
#include "content/pyx_bundle_manager.h"

#include "common/kx.h"
#include "content/asset_bundle_naming.h"

PyxBundleManager::PyxBundleManager(ContentConfig config, engine::HttpClient& http, ResourceManager& resources)
    : config_(std::move(config)), http_(http), resources_(resources) {}

void PyxBundleManager::RequestPYXAssetList(Requester requester) {
  requester_ = requester;
  if (inProgress_) return;  // the running check tells the new requester
  bundleVersioncheck_ = true;
  // The flag stays set on this return, so a later DoBundleVersionCheck can still start the check.
  if (config_.embedAllEnvsets && config_.skipBundleCheckIfEmbedAll) return;
  StartBundleVersionCheck();
}

void PyxBundleManager::DoBundleVersionCheck() { StartBundleVersionCheck(); }

void PyxBundleManager::StartBundleVersionCheck() {
  if (!bundleVersioncheck_ || inProgress_) return;
  bundleVersioncheck_ = false;
  inProgress_ = true;
  engine::HttpRequestSettings settings;
  settings.url = config_.AssetListUrl();
  settings.maxBodyBytes = config_.maxAssetListBytes;
  settings.totalTimeoutSeconds = 30.0;
  request_ = http_.Start(std::move(settings));
}

void PyxBundleManager::Update() {
  if (!request_ || !request_->IsDone()) return;
  // Moving the pointer out empties request_, so a reply is read once, while the local keeps the
  // request alive during ReadReply.
  const auto request = std::move(request_);
  ReadReply(*request);
  inProgress_ = false;
}

void PyxBundleManager::ReadReply(const engine::HttpRequest& request) {
  if (!request.Succeeded()) {
    return ShowPYXDownloadError("Msg_DownloadFailLong", "UIManagerQix::StartBundleVersionCheck error=" + request.Error());
  }
  std::string error;
  const auto reply = engine::ParseJson(request.Body(), {}, &error);
  if (!reply) {
    KX::WARN("PyxBundleManager: the asset list is not JSON ({0})", error);
    return;
  }
  // Reading works on a copy; the held list changes only on Replaced.
  PYXVersionResultData list = pyxAssetBundleData_.value_or(PYXVersionResultData{});
  switch (PYXVersionResultData::ReadReply(*reply, list)) {
    case AssetListReply::Replaced:
      // The new list must be stored before the loop, because UpdateBundleVersion looks versions up
      // in pyxAssetBundleData_.
      pyxAssetBundleData_ = std::move(list);
      for (const auto& name : bundlesToRefresh_) UpdateBundleVersion(name);
      break;
    case AssetListReply::KeptPrevious:
      if (showGameTip) showGameTip();
      break;
    case AssetListReply::DecodingFailure:
      return ShowPYXDownloadError("Msg_DownloadFailLong",
                                  "UIManagerQix::StartBundleVersionCheck: deserialization exception. url=" + request.FinalUrl());
  }
  NotifyRequester();
}

void PyxBundleManager::NotifyRequester() {
  if (auto* requester = requester_.Get()) requester->SendMessage("OnPYXRequestAssetListDone");
  requester_.Reset();
}

void PyxBundleManager::UpdateBundleVersion(const std::string& baseName) {
  auto& tracker = resources_.downloadedAssetBundles();
  if (baseName.empty() || !tracker.FindInfo(baseName) || !pyxAssetBundleData_) return;
  const auto version = pyxAssetBundleData_->GetAssetVersion(
      AssetBundleNaming::GetFullAssetBundleName(baseName, resources_.GetAssetBundleVersionToUse(baseName)));
  // An unlisted file gives -1, which cannot lower the recorded number, as SetNewVersionAvaiable
  // only raises it.
  tracker.SetNewVersionAvaiable(baseName, version, true);
}

void PyxBundleManager::ShowPYXDownloadError(const std::string& messageKey, const std::string& debugText) const {
  if (showErrorDialog) showErrorDialog(messageKey);
  KX::ERROR("{0}", debugText);
}
