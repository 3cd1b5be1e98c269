#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/asset_bundle_compatibility_manager.h"
#include "content/asset_bundle_info.h"
#include "content/content_config.h"
#include "content/downloaded_asset_bundle_tracker.h"
#include "content/pyx_version_result_data.h"
#include "engine/event.h"
#include "engine/http_client.h"
#include "engine/resources.h"
#include "engine/routine.h"

// The opened bundles and the loading of assets out of them. Built-in resources always come
// first; a bundle only adds what is not built in. Fetches advance in Update, once a frame.
class ResourceManager {
 public:
  using SuccessEvent = engine::Event<const std::string& /*name*/, std::int32_t /*version*/, bool /*downloadOnly*/>;
  using FailureEvent = engine::Event<const std::string& /*name*/, std::int32_t /*version*/, const std::string& /*error*/>;

  ResourceManager(ContentConfig config, engine::HttpClient& http, engine::Resources& resources);

  // The asset list the fetches take versions, addresses, sizes and digests from; may be null.
  void UseAssetList(const PYXVersionResultData* list) { assetList_ = list; }

  // Polls the HTTP client and moves every fetch on by one step.
  void Update();

  // Built in first; else the asset named by the path's file-name part, from the bundle
  // whose catalogue lists it; else nothing.
  std::optional<std::string> Load(std::string_view path) const;
  // The bundle route only: the asset of the path's file-name part from the bundle that lists
  // it, even when a built-in resource has that path.
  std::optional<std::string> LoadFromAssetBundle(std::string_view path) const;

  // Starts fetching a bundle; version -1 is resolved from the record, the asset list, then
  // the build number. Returns the loader, or null when the fetch failed before it began
  // (the failure event has then been raised).
  std::shared_ptr<AssetBundleLoader> LoadAssetBundle(const std::string& baseName, bool downloadOnly, std::int32_t version,
                                                     bool isEmbedded);
  // The waiting form, for callers that wait (an environment switch): a routine that ends
  // when the fetch has, to be awaited inside the caller's own routine. A version nothing
  // resolves falls back to the build number here, even with the asset server in use.
  // Opens the newest cached copy of a compressed bundle, with no network and no asset list
  // (a later launch); null when none is cached. A copy that does not open is deleted.
  std::shared_ptr<AssetBundleLoader> OpenCachedAssetBundle(const std::string& baseName);
  engine::Routine LoadAssetBundleAndWait(std::string baseName, bool downloadOnly, std::int32_t version, bool isEmbedded);
  void UnloadAssetBundle(const std::string& name);
  void CancelDownload(const std::string& name);
  bool IsAssetBundleAvailable(const std::string& name) const;
  bool IsFetching(const std::string& name) const;

  bool IsAssetBundleDownloaded(const std::string& name, std::int32_t version = DownloadedAssetBundleTracker::kAnyVersion) const {
    return downloadedAssetBundles_.IsAssetBundleDownloaded(name, version);
  }
  bool IsAssetBundleDownloadedLastestVersion(const std::string& name) const {
    return downloadedAssetBundles_.IsAssetBundleDownloadedLastestVersion(name);
  }
  void VerifyDownloadedFilesArePresent();

  const std::string& GetVersionString() const { return config_.applicationVersion; }
  int GetBuildNumber() const { return config_.buildNumber; }
  // The compatibility table's version for (application version, name), else the application version.
  std::string GetAssetBundleVersionToUse(std::string_view name) const;
  std::string GetUndottedStringForAssetBundleVersionToUse(std::string_view name) const;
  // The i-th dotted part of the application version ("1.2" gives 1, 2, then 0), -1 past that
  // or when it is not a number.
  int GetVersionNumberComponent(int index) const;
  AssetBundleCompatibilityManager& compatibility() { return compatibility_; }
  std::string GetFullAssetBundleURL(const std::string& name, const std::string& cdnUrl) const;

  DownloadedAssetBundleTracker& downloadedAssetBundles() { return downloadedAssetBundles_; }
  const DownloadedAssetBundleTracker& downloadedAssetBundles() const { return downloadedAssetBundles_; }
  const std::map<std::string, AssetBundleInfo>& AssetBundles() const { return assetBundles_; }
  const ContentConfig& Config() const { return config_; }

  SuccessEvent onAssetBundleLoadSuccess;
  FailureEvent onAssetBundleLoadFailure;

 private:
  struct AssetLocation {
    std::string bundleName;
    std::string entryName;
  };

  std::int32_t ResolveVersion(const std::string& name, std::int32_t version) const;
  std::shared_ptr<AssetBundleLoader> StartFetch(const std::string& baseName, bool downloadOnly, std::int32_t version,
                                                bool isEmbedded, std::filesystem::path cachedCopy = {});
  AssetBundleFetch MakeFetch(const std::string& name, std::int32_t version, bool isEmbedded) const;
  bool LoadSuccess(const std::string& name, std::int32_t version, bool downloadOnly, std::shared_ptr<engine::AssetBundle> bundle);
  bool LoadSuccessForDownloadOnly(const std::string& name, std::int32_t version, const engine::AssetBundle& bundle);
  void LoadFailure(const std::string& name, std::int32_t version, const std::string& error);
  // The catalogue's asset names: trimmed-blank lines dropped, the rest as written.
  std::optional<std::vector<std::string>> ReadCatalog(const std::string& name, const engine::AssetBundle& bundle) const;
  void Forget(const std::string& name);

  ContentConfig config_;
  engine::HttpClient& http_;
  engine::Resources& resources_;
  const PYXVersionResultData* assetList_ = nullptr;
  AssetBundleCompatibilityManager compatibility_;
  DownloadedAssetBundleTracker downloadedAssetBundles_;
  std::map<std::string, AssetBundleInfo> assetBundles_;
  std::map<std::string, AssetLocation> resourceToAssetBundle_;
};
