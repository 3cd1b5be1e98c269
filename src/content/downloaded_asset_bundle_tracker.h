#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/downloaded_asset_bundle_info.h"

// The download record "DownloadedAssetBundles" in the data folder: which bundles are on
// disk, at which version, and the newest version the asset list has announced.
//
// File: {"DownloadedList": ["<one record as JSON text>", ...]}. A record that cannot be read
// is kept aside as "DownloadedAssetBundles.unreadable-<n>" and the game starts with an empty
// one: the bundles are fetched again rather than trusted.
class DownloadedAssetBundleTracker {
 public:
  static constexpr std::string_view SaveFilePath = "DownloadedAssetBundles";
  // In IsAssetBundleDownloaded: any version on disk will do.
  static constexpr std::int32_t kAnyVersion = -2147483647;

  explicit DownloadedAssetBundleTracker(std::filesystem::path folder);

  // Reads the file in the folder; a missing file is an empty record.
  void Load();
  bool Save() const;

  const std::vector<DownloadedAssetBundleInfo>& DownloadedList() const { return downloadedList_; }
  std::filesystem::path FilePath() const { return folder_ / SaveFilePath; }

  const DownloadedAssetBundleInfo* FindInfo(std::string_view name) const;
  void UpdateAssetBundleDownload(std::string_view name, std::int32_t version);
  bool SetNewVersionAvaiable(std::string_view name, std::int32_t newVersion, bool save);
  std::int32_t GetLatestVersionNumber(std::string_view name) const;
  bool IsAssetBundleDownloadedLastestVersion(std::string_view name) const;
  bool IsAssetBundleDownloaded(std::string_view name, std::int32_t version = kAnyVersion) const;
  // Marks every stored (not compressed) bundle whose file is gone as missing; not saved.
  // `diskPath` gives the file a record stands for.
  void VerifyDownloadedFilesArePresent(const std::function<std::filesystem::path(const DownloadedAssetBundleInfo&)>& diskPath);
  void ForceHiResNotPresent();

 private:
  DownloadedAssetBundleInfo* Find(std::string_view name);
  void KeepUnreadableAside(const std::string& why);

  std::filesystem::path folder_;
  std::vector<DownloadedAssetBundleInfo> downloadedList_;
};
