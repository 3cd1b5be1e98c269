/*
 * Turns a bundle name into a fetch, follows it to its end, and serves text from open bundles. The
 * loading methods settle a version and call StartFetch, which files a loader in assetBundles_;
 * Update polls HTTP and advances those loaders, whose callbacks end in LoadSuccess or LoadFailure.
 * A full load fills resourceToAssetBundle_ from the bundle's catalog and mounts the bundle, while
 * a download-only one just updates the download record. Forget clears a name from both maps.
 */
#include "content/resource_manager.h"

#include "content/download_cache.h"

#include <charconv>

#include "common/kx.h"
#include "content/asset_bundle_naming.h"
#include "content/bundle_registry.h"
#include "content/download_cache.h"

namespace {

// A path without a slash comes back whole; "ui/menu.txt" gives "menu.txt".
std::string FileNamePart(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Only the last extension goes: "art/tree.prefab.txt" gives "tree.prefab".
std::string Stem(std::string_view entry) {
  std::string name = FileNamePart(entry);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

// The record's folder is read from config_, not from the parameter, which has been moved from by
// then; config_ therefore has to be initialised before downloadedAssetBundles_.
ResourceManager::ResourceManager(ContentConfig config, engine::HttpClient& http, engine::Resources& resources)
    : config_(std::move(config)), http_(http), resources_(resources), downloadedAssetBundles_(config_.dataFolder) {
  downloadedAssetBundles_.Load();
}

void ResourceManager::Update() {
  // HTTP is polled before the loaders run, so they work with this frame's transfer state.
  // PyxBundleManager::Update relies on the same poll and belongs after this call.
  http_.Poll();
  // Copies: a loader's callback may forget its own record while it runs.
  std::vector<std::shared_ptr<AssetBundleLoader>> loaders;
  for (const auto& [name, info] : assetBundles_) {
    if (info.loader && !info.loader->finished()) loaders.push_back(info.loader);
  }
  // The copied pointers keep a loader alive until its Update returns, even when Forget erases the
  // record that held it.
  for (const auto& loader : loaders) loader->Update();
}

std::optional<std::string> ResourceManager::Load(std::string_view path) const {
  // The catalog lookup is only the fallback for a path that resources_ cannot supply.
  if (auto text = resources_.LoadText(path)) return text;
  return LoadFromAssetBundle(path);
}

std::optional<std::string> ResourceManager::LoadFromAssetBundle(std::string_view path) const {
  // Folders in the path are ignored: "art/tree" is looked up as "tree", which must equal a catalog
  // line. An empty entryName marks a name that was listed without a matching entry in the bundle.
  const auto location = resourceToAssetBundle_.find(FileNamePart(path));
  if (location == resourceToAssetBundle_.end() || location->second.entryName.empty()) return std::nullopt;
  const auto info = assetBundles_.find(location->second.bundleName);
  if (info == assetBundles_.end() || !info->second.assetBundle) return std::nullopt;
  return info->second.assetBundle->Read(location->second.entryName);
}

std::string ResourceManager::GetAssetBundleVersionToUse(std::string_view name) const {
  const auto* entry = compatibility_.GetAssetBundleCompatibilityEntry(config_.applicationVersion, name);
  // A compatibility entry lets this application version use bundles built for another one; without
  // an entry the two versions are the same.
  return entry ? entry->assetBundleVersionToUse : config_.applicationVersion;
}

std::string ResourceManager::GetUndottedStringForAssetBundleVersionToUse(std::string_view name) const {
  return AssetBundleNaming::Undotted(GetAssetBundleVersionToUse(name));
}

// Returns one dotted part of the application version, or -1 when it is absent or not a plain
// integer. For "1.2", index 1 gives 2, index 2 gives the added 0, and index 3 gives -1.
int ResourceManager::GetVersionNumberComponent(int index) const {
  // ".0" on the end: a missing minor part reads as 0, as "1" is "1.0".
  const std::string text = config_.applicationVersion + ".0";
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = text.find('.', start);
    if (start == std::string::npos) return -1;
    ++start;
  }
  // On the last part find returns npos; the count is then larger than what remains, and substr
  // stops at the end of the text.
  const std::string part = text.substr(start, text.find('.', start) - start);
  int value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  return (part.empty() || error != std::errc() || end != part.data() + part.size()) ? -1 : value;
}

std::string ResourceManager::GetFullAssetBundleURL(const std::string& name, const std::string& cdnUrl) const {
  const std::string fullName = AssetBundleNaming::GetFullAssetBundleName(name, GetAssetBundleVersionToUse(name));
  // Without the Pyx server the alternative host is used and cdnUrl is ignored. With it, a direct
  // address from the list wins over the download API address built below.
  if (!config_.usePyxServer) return config_.altBundleUrl + "/" + fullName;
  if (!cdnUrl.empty()) return cdnUrl;
  return config_.pyxServer + "/pyx/api/downloadasset/" + config_.pyxAppId + "/" + name + "/" + fullName +
         "?deviceModel=" + std::string(AssetBundleNaming::deviceModel);
}

// The first known number wins: the caller's, then the record's newest, then the asset list's. With
// -1 passed in, 4 in the record and 6 in the list, the result is 4.
std::int32_t ResourceManager::ResolveVersion(const std::string& name, std::int32_t version) const {
  if (version != -1) return version;
  if (const auto latest = downloadedAssetBundles_.GetLatestVersionNumber(name); latest != -1) return latest;
  if (assetList_) {
    const auto listed = assetList_->GetAssetVersion(AssetBundleNaming::GetFullAssetBundleName(name, GetAssetBundleVersionToUse(name)));
    if (listed != -1) return listed;
  }
  return -1;  // the caller falls back to the build number, or refuses
}

AssetBundleFetch ResourceManager::MakeFetch(const std::string& name, std::int32_t version, bool isEmbedded) const {
  AssetBundleFetch fetch;
  fetch.baseName = name;
  fetch.versionToUse = GetAssetBundleVersionToUse(name);
  fetch.assetBundleVersion = version;
  fetch.isEmbedded = isEmbedded;
  fetch.isCompressed = BundleRegistry::IsRegistered(name) && BundleRegistry::IsCompressed(name);
  fetch.dataFolder = config_.dataFolder;
  fetch.packagedFolder = config_.packagedFolder;
  fetch.maxDownloadBytes = config_.maxDownloadBytes;
  const PYXBundleData* listed =
      assetList_ ? assetList_->FindNewest(AssetBundleNaming::GetFullAssetBundleName(name, fetch.versionToUse)) : nullptr;
  fetch.url = GetFullAssetBundleURL(name, listed ? listed->url : std::string());
  // The list's size and digest describe its newest build only.
  if (listed && listed->GetAssetVersion() == version && listed->HasValidDigest()) {
    // Size and digest are filled in only for the listed build: with version 6 in the list and 5
    // requested, both keep their defaults.
    fetch.expectedSize = listed->size;
    fetch.sha256 = listed->sha256;
  }
  return fetch;
}

std::shared_ptr<AssetBundleLoader> ResourceManager::LoadAssetBundle(const std::string& baseName, bool downloadOnly,
                                                                    std::int32_t version, bool isEmbedded) {
  version = ResolveVersion(baseName, version);
  // With the Pyx server an unknown version is refused: the failure event is raised before this
  // returns, with the build number in place of a version, and the caller gets null. Without that
  // server the build number serves as the version.
  if (version == -1 && config_.usePyxServer) {
    KX::ERROR("ResourceManager::LoadAssetBundle: couldn't get AssetBundleVersion for {0}", baseName);
    onAssetBundleLoadFailure.Raise(baseName, config_.buildNumber, std::string());
    return nullptr;
  }
  return StartFetch(baseName, downloadOnly, version == -1 ? config_.buildNumber : version, isEmbedded);
}

// The name is taken by value because the coroutine outlives the call that starts it, and a
// reference could dangle after the first suspension.
engine::Routine ResourceManager::LoadAssetBundleAndWait(std::string baseName, bool downloadOnly, std::int32_t version,
                                                        bool isEmbedded) {
  // Unlike LoadAssetBundle, this falls back to the build number in both server modes, so there is
  // always a loader to wait for.
  const std::int32_t resolved = ResolveVersion(baseName, version);
  const auto loader = StartFetch(baseName, downloadOnly, resolved == -1 ? config_.buildNumber : resolved, isEmbedded);
  while (!loader->finished()) co_await engine::NextFrame();
}

std::shared_ptr<AssetBundleLoader> ResourceManager::OpenCachedAssetBundle(const std::string& baseName) {
  // Only compressed bundles are looked up in the download cache; a null result means there is no
  // copy to open.
  if (!BundleRegistry::IsRegistered(baseName) || !BundleRegistry::IsCompressed(baseName)) return nullptr;
  const auto cached = DownloadCache(DownloadCache::FolderIn(config_.dataFolder)).Newest(baseName);
  if (!cached) return nullptr;
  // The cached copy's own version is passed on, so a successful open records that number and not
  // the newest known one.
  return StartFetch(baseName, false, cached->version, false, cached->path);
}

// Common end of the loading methods. The callbacks carry the name and version of this fetch, so
// its result is recorded and reported under the version it was started with.
std::shared_ptr<AssetBundleLoader> ResourceManager::StartFetch(const std::string& baseName, bool downloadOnly,
                                                               std::int32_t version, bool isEmbedded,
                                                               std::filesystem::path cachedCopy) {
  AssetBundleFetch fetch = MakeFetch(baseName, version, isEmbedded);
  fetch.cachedCopy = std::move(cachedCopy);
  auto loader = std::make_shared<AssetBundleLoader>(
      std::move(fetch), http_,
      [this, baseName, version, downloadOnly](std::shared_ptr<engine::AssetBundle> bundle) {
        return LoadSuccess(baseName, version, downloadOnly, std::move(bundle));
      },
      [this, baseName, version](const std::string& error) { LoadFailure(baseName, version, error); });
  // A new fetch replaces whatever was known under the name; an older one still running must
  // not write the same file or report for the new one.
  if (const auto known = assetBundles_.find(baseName); known != assetBundles_.end() && known->second.loader) {
    known->second.loader->Abandon();
  }
  UnloadAssetBundle(baseName);
  // Update finds loaders through this record; without it the returned loader would not be
  // advanced. The bundle pointer stays null until LoadSuccess fills it.
  assetBundles_[baseName] = AssetBundleInfo{baseName, isEmbedded, version, nullptr, loader};
  return loader;
}

// Returns nothing when the catalog entry is missing or unreadable, and an empty list when it holds
// only blank lines; LoadSuccessForDownloadOnly refuses both, LoadSuccess only the first.
std::optional<std::vector<std::string>> ResourceManager::ReadCatalog(const std::string& name, const engine::AssetBundle& bundle) const {
  const auto entry = bundle.FindEntry(AssetBundleNaming::GetCatalogEntryName(name, GetAssetBundleVersionToUse(name)));
  const auto text = entry ? bundle.Read(*entry) : std::nullopt;
  if (!text) return std::nullopt;
  std::vector<std::string> names;
  std::size_t start = 0;
  // The text need not end in a newline: "a\nb" yields "a" and "b", then start becomes 4, past the
  // size of 3. A final newline only adds an empty line, which is dropped.
  while (start <= text->size()) {
    const std::size_t end = std::min(text->find('\n', start), text->size());
    const std::string line = text->substr(start, end - start);
    if (!IsBlank(line)) names.push_back(line);
    start = end + 1;
  }
  return names;
}

bool ResourceManager::LoadSuccess(const std::string& name, std::int32_t version, bool downloadOnly,
                                  std::shared_ptr<engine::AssetBundle> bundle) {
  if (downloadOnly) return LoadSuccessForDownloadOnly(name, version, *bundle);
  const auto catalog = ReadCatalog(name, *bundle);
  if (!catalog) {
    // The record goes before the event is raised, so a listener that starts a new fetch of this
    // name does not have it erased afterwards.
    Forget(name);
    onAssetBundleLoadFailure.Raise(name, version, std::string("catalog parse error"));
    return false;
  }
  for (const std::string& asset : *catalog) {
    if (resourceToAssetBundle_.count(asset)) continue;  // the first bundle to list a name keeps it
    std::string entryName;
    for (const auto& entry : bundle->EntryNames()) {
      // A catalog name matches a full entry name or its stem, so "tree" finds "art/tree.txt"; the
      // first match in entry order is taken.
      if (entry == asset || Stem(entry) == asset) {
        entryName = entry;
        break;
      }
    }
    resourceToAssetBundle_[asset] = {name, entryName};
  }
  auto& info = assetBundles_[name];
  info.assetBundle = bundle;
  resources_.Mount(bundle);
  downloadedAssetBundles_.UpdateAssetBundleDownload(name, version);
  // Raised last, so listeners find the bundle mounted and its version recorded. The final argument
  // tells a full load, false, from a download-only one, true.
  onAssetBundleLoadSuccess.Raise(name, version, false);
  return true;
}

// A download-only fetch checks the bundle and records it; nothing stays open.
bool ResourceManager::LoadSuccessForDownloadOnly(const std::string& name, std::int32_t version, const engine::AssetBundle& bundle) {
  const auto catalog = ReadCatalog(name, bundle);
  // Erasing the record first lets a listener start the next fetch from inside either event. The
  // bundle itself lives on in the caller's pointer until this returns.
  Forget(name);
  if (!catalog || catalog->empty()) {
    KX::WARN("downloaded asset bunde {0} but it has an error in the catalog", name);
    onAssetBundleLoadFailure.Raise(name, version, std::string("catalog parse error"));
    return false;
  }
  downloadedAssetBundles_.UpdateAssetBundleDownload(name, version);
  if (config_.consoleEnabled) KX::LOG("success  downloading {0}", name);
  onAssetBundleLoadSuccess.Raise(name, version, true);
  return true;
}

void ResourceManager::LoadFailure(const std::string& name, std::int32_t version, const std::string& error) {
  Forget(name);
  onAssetBundleLoadFailure.Raise(name, version, error);
}

void ResourceManager::Forget(const std::string& name) {
  // Names are removed by the bundle that owns them, so those held by other bundles stay reachable.
  std::erase_if(resourceToAssetBundle_, [&](const auto& entry) { return entry.second.bundleName == name; });
  const auto info = assetBundles_.find(name);
  if (info == assetBundles_.end()) return;
  // Only a fully loaded bundle has been mounted; for a running or download-only fetch the pointer
  // is null and there is nothing to unmount.
  if (info->second.assetBundle) resources_.Unmount(info->second.assetBundle->Name());
  assetBundles_.erase(info);
}

void ResourceManager::UnloadAssetBundle(const std::string& name) { Forget(name); }

void ResourceManager::CancelDownload(const std::string& name) {
  const auto info = assetBundles_.find(name);
  // The loader is copied out first, because unloading erases the record that holds it. With no
  // record the pointer is null and nothing is cancelled.
  std::shared_ptr<AssetBundleLoader> loader = info == assetBundles_.end() ? nullptr : info->second.loader;
  UnloadAssetBundle(name);
  if (loader) loader->CancelDownload();
}

bool ResourceManager::IsAssetBundleAvailable(const std::string& name) const {
  const auto info = assetBundles_.find(name);
  // A record exists from the start of a fetch, so its presence alone does not mean the bundle is
  // open.
  return info != assetBundles_.end() && info->second.assetBundle != nullptr;
}

bool ResourceManager::IsFetching(const std::string& name) const {
  const auto info = assetBundles_.find(name);
  return info != assetBundles_.end() && info->second.loader && !info->second.loader->finished();
}

void ResourceManager::VerifyDownloadedFilesArePresent() {
  // The tracker decides which records to check; this supplies the file path, built from the
  // version the bundle is used at and the version recorded. The marks stay in memory until the
  // record is next saved.
  downloadedAssetBundles_.VerifyDownloadedFilesArePresent([this](const DownloadedAssetBundleInfo& info) {
    return AssetBundleNaming::GetAssetBundleDiskPath(config_.dataFolder, info.name, GetAssetBundleVersionToUse(info.name),
                                                     info.version);
  });
}
