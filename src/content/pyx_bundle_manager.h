#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/content_config.h"
#include "content/pyx_version_result_data.h"
#include "content/resource_manager.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/http_client.h"

// The asset list: which build of each bundle the asset server holds. Requested on demand,
// settled in Update; the requester hears "OnPYXRequestAssetListDone" when a reply was read.
class PyxBundleManager {
 public:
  using Requester = engine::Handle<engine::GameObject>;

  // The record it raises versions in, and the version each bundle is built for, are the
  // resource manager's.
  PyxBundleManager(ContentConfig config, engine::HttpClient& http, ResourceManager& resources);

  void RequestPYXAssetList(Requester requester);
  // Starts the check only when a request asked for one (on its own it does nothing).
  void DoBundleVersionCheck();
  // Reads the reply once the request is done; call once a frame, after the HTTP poll.
  void Update();

  bool IsReady() const { return pyxAssetBundleData_.has_value(); }
  bool IsCheckInProgress() const { return inProgress_; }
  const PYXVersionResultData* pyxAssetBundleData() const { return pyxAssetBundleData_ ? &*pyxAssetBundleData_ : nullptr; }

  // Raises the record's newest known version of a bundle that has been downloaded before.
  void UpdateBundleVersion(const std::string& baseName);
  // The bundles refreshed after each new list (the language pack, the interface art and
  // the environment sets that are not built in), named by the game.
  void SetBundlesToRefresh(std::vector<std::string> baseNames) { bundlesToRefresh_ = std::move(baseNames); }

  // Logs the debug text and asks the screens to show the message key in the OK dialog.
  void ShowPYXDownloadError(const std::string& messageKey, const std::string& debugText) const;

  // Set by the game: the OK dialog with a localised message key, and the game tip put into
  // the news line when the server has no list to give.
  std::function<void(const std::string& messageKey)> showErrorDialog;
  std::function<void()> showGameTip;

 private:
  void StartBundleVersionCheck();
  void ReadReply(const engine::HttpRequest& request);
  void NotifyRequester();

  ContentConfig config_;
  engine::HttpClient& http_;
  ResourceManager& resources_;
  std::optional<PYXVersionResultData> pyxAssetBundleData_;
  std::vector<std::string> bundlesToRefresh_;
  Requester requester_;
  bool bundleVersioncheck_ = false;
  bool inProgress_ = false;
  std::shared_ptr<engine::HttpRequest> request_;
};
