#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/asset_bundle_fetch.h"
#include "engine/asset_bundle.h"
#include "engine/http_client.h"

// Fetches, stores and opens one bundle, a step each frame (Update). Downloads stream into
// "<disk path>.part", are checked against the asset list's size and sha256, and only then
// renamed into place, so a file under its real name is always whole. A stored copy that no
// longer checks out is deleted and fetched again. A compressed bundle is opened from memory:
// its download is kept in the download cache and opened from there at later launches.
//
// Success and failure are each reported at most once, and never both.
class AssetBundleLoader {
 public:
  // Returns whether the bundle is accepted; a rejected download is deleted again.
  using SuccessCallback = std::function<bool(std::shared_ptr<engine::AssetBundle>)>;
  using FailureCallback = std::function<void(const std::string& error)>;

  AssetBundleLoader(AssetBundleFetch fetch, engine::HttpClient& http, SuccessCallback onSuccess, FailureCallback onFailure);

  const AssetBundleFetch& Fetch() const { return fetch_; }
  const std::string& assetBundleBaseName() const { return fetch_.baseName; }
  bool finished() const { return finished_; }
  bool successCallbackCalled() const { return successCallbackCalled_; }
  bool failureCallbackCalled() const { return failureCallbackCalled_; }

  // One frame of the fetch; the engine's HTTP client is polled before it.
  void Update();
  float GetProgress() const;
  // Stops a running download and reports failure "CancelDownload called".
  void CancelDownload();
  // Stops without reporting anything: the fetch was replaced by a newer one.
  void Abandon();

  std::filesystem::path DiskPath() const;
  std::filesystem::path PartPath() const;
  std::filesystem::path PackagedPath() const;

 private:
  enum class Step { WaitOneFrame, Begin, Downloading, Finished };

  void Begin();
  bool TryStoredCopy();
  bool TryCachedCopy();
  void OpenPackaged();
  void StartDownload();
  void SettleDownload();
  std::string CheckDownloaded(const std::string& bytesOrEmpty) const;
  void StoreAndOpen();
  void DeleteOlderCopies() const;
  void Succeed(std::shared_ptr<engine::AssetBundle> bundle, bool freshDownload);
  void Fail(const std::string& error);

  AssetBundleFetch fetch_;
  engine::HttpClient& http_;
  SuccessCallback onSuccess_;
  FailureCallback onFailure_;
  Step step_ = Step::WaitOneFrame;
  std::shared_ptr<engine::HttpRequest> request_;
  bool finished_ = false;
  bool successCallbackCalled_ = false;
  bool failureCallbackCalled_ = false;
  bool bundleAvailable_ = false;
  // The cache file the bundle was opened from or stored in; deleted when it is refused.
  std::filesystem::path cachedPath_;
};
