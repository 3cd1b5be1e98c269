/*
 * Keeps the download record as a list in memory and writes it to one JSON file. The queries
 * compare two numbers held for a bundle: the version on disk and the newest version known. A
 * finished download sets the first, the asset list raises the second, and a file found gone turns
 * the first into kFileMissing, the lowest value the type can hold. Load comes first, since it
 * replaces the whole list.
 */
#include "content/downloaded_asset_bundle_tracker.h"

#include <algorithm>

#include "common/json_tools.h"
#include "common/kx.h"
#include "content/bundle_registry.h"
#include "engine/files.h"

DownloadedAssetBundleTracker::DownloadedAssetBundleTracker(std::filesystem::path folder) : folder_(std::move(folder)) {}

void DownloadedAssetBundleTracker::Load() {
  downloadedList_.clear();
  const auto text = engine::Files::Read(FilePath());
  if (!text) return;  // never downloaded anything
  std::string error;
  const auto root = engine::ParseJson(*text, {}, &error);
  const engine::Json* list = root ? JSONTools::Member(*root, "DownloadedList") : nullptr;
  if (!list || !list->is_array()) return KeepUnreadableAside(root ? "no DownloadedList array" : error);
  // Records gather in a local list first, so one bad entry drops the whole file rather than
  // leaving half a record in use.
  std::vector<DownloadedAssetBundleInfo> read;
  for (const auto& element : *list) {
    // Each element is one record's JSON text; an object in its place is read the same way.
    std::optional<engine::Json> decoded = element.is_string() ? engine::ParseJson(element.get<std::string>()) : element;
    auto info = decoded ? DownloadedAssetBundleInfo::FromJson(*decoded) : std::nullopt;
    if (!info) return KeepUnreadableAside("an unreadable entry in DownloadedList");
    read.push_back(std::move(*info));
  }
  downloadedList_ = std::move(read);
}

void DownloadedAssetBundleTracker::KeepUnreadableAside(const std::string& why) {
  downloadedList_.clear();
  // In read-only mode the file is not moved; only the list in memory is emptied.
  if (engine::Files::ReadOnly()) {
    KX::ERROR("download record {0} is unreadable ({1}); left as it is", FilePath().string(), why);
    return;
  }
  const auto aside = engine::Files::KeepAside(FilePath());
  KX::ERROR("download record {0} is unreadable ({1}); starting empty, kept as {2}", FilePath().string(), why,
            aside ? aside->filename().string() : std::string("nothing (could not move it)"));
}

bool DownloadedAssetBundleTracker::Save() const {
  engine::Json list = engine::Json::array();
  for (const auto& info : downloadedList_) list.push_back(engine::WriteJson(info.ToJson()));
  engine::Json root = engine::Json::object();
  root["DownloadedList"] = std::move(list);
  if (engine::Files::WriteAtomic(FilePath(), engine::WriteJson(root))) return true;
  KX::ERROR("could not write the download record {0}", FilePath().string());
  return false;
}

// The pointer leads into downloadedList_, so a Load or a newly added record can invalidate it.
DownloadedAssetBundleInfo* DownloadedAssetBundleTracker::Find(std::string_view name) {
  const auto found = std::find_if(downloadedList_.begin(), downloadedList_.end(), [&](const auto& info) { return info.name == name; });
  return found == downloadedList_.end() ? nullptr : &*found;
}

const DownloadedAssetBundleInfo* DownloadedAssetBundleTracker::FindInfo(std::string_view name) const {
  return const_cast<DownloadedAssetBundleTracker*>(this)->Find(name);
}

void DownloadedAssetBundleTracker::UpdateAssetBundleDownload(std::string_view name, std::int32_t version) {
  if (auto* info = Find(name)) {
    // The newest known version is left alone: a record at version 4 with latest 6 that receives 5
    // becomes 5 and 6, and is still out of date.
    info->version = version;
  } else {
    downloadedList_.push_back({std::string(name), version, version});
  }
  Save();
}

bool DownloadedAssetBundleTracker::SetNewVersionAvaiable(std::string_view name, std::int32_t newVersion, bool save) {
  auto* info = Find(name);
  // The number only rises; an equal or lower one, or a bundle without a record, changes nothing
  // and saves nothing.
  if (!info || info->latestVersionNumber >= newVersion) return false;
  info->latestVersionNumber = newVersion;
  if (save) Save();
  return true;
}

std::int32_t DownloadedAssetBundleTracker::GetLatestVersionNumber(std::string_view name) const {
  const auto* info = FindInfo(name);
  return info ? info->latestVersionNumber : -1;
}

bool DownloadedAssetBundleTracker::IsAssetBundleDownloadedLastestVersion(std::string_view name) const {
  const auto* info = FindInfo(name);
  // Version 7 with latest 6 counts as current; kFileMissing with latest 6 does not.
  return info && info->latestVersionNumber <= info->version;
}

bool DownloadedAssetBundleTracker::IsAssetBundleDownloaded(std::string_view name, std::int32_t version) const {
  const auto* info = FindInfo(name);
  // With the default kAnyVersion, -2147483647, the only version that fails is kFileMissing, which
  // is one below it.
  return info && version <= info->version;
}

void DownloadedAssetBundleTracker::VerifyDownloadedFilesArePresent(
    const std::function<std::filesystem::path(const DownloadedAssetBundleInfo&)>& diskPath) {
  for (auto& info : downloadedList_) {
    if (BundleRegistry::IsRegistered(info.name) && BundleRegistry::IsCompressed(info.name)) continue;
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as missing,
    // like a file that is gone.
    if (!std::filesystem::is_regular_file(diskPath(info), ec)) info.version = DownloadedAssetBundleInfo::kFileMissing;
  }
}

void DownloadedAssetBundleTracker::ForceHiResNotPresent() {
  if (auto* info = Find("hiresresources")) info->version = DownloadedAssetBundleInfo::kFileMissing;
  Save();
}
