/*
 * Carries one bundle fetch from request to report as a state machine that Update advances. Begin
 * picks the source: a local copy, the packaged file or a download, and each route ends in Succeed
 * or Fail, which close the machine and share two flags so that one outcome is reported. An
 * uncompressed download goes through the part file to the disk path, while a compressed one stays
 * in the request's body and is copied to the download cache. Update only asks whether the request
 * is done, so the HTTP client has to be polled elsewhere.
 */
#include "content/asset_bundle_loader.h"

#include "common/kx.h"
#include "content/asset_bundle_naming.h"
#include "content/bundle_registry.h"
#include "content/download_cache.h"
#include "engine/files.h"
#include "engine/sha256.h"

namespace {

// With an error_code, remove neither throws nor treats a missing file as an error, so callers may
// pass a path that was never created.
void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace

AssetBundleLoader::AssetBundleLoader(AssetBundleFetch fetch, engine::HttpClient& http, SuccessCallback onSuccess,
                                     FailureCallback onFailure)
    : fetch_(std::move(fetch)), http_(http), onSuccess_(std::move(onSuccess)), onFailure_(std::move(onFailure)) {}

std::filesystem::path AssetBundleLoader::DiskPath() const {
  return AssetBundleNaming::GetAssetBundleDiskPath(fetch_.dataFolder, fetch_.baseName, fetch_.versionToUse,
                                                   fetch_.assetBundleVersion);
}

// Appending to the full name keeps the part file in the same folder as its target, and it no
// longer ends in ".assetbundle", so it cannot pass for a finished copy.
std::filesystem::path AssetBundleLoader::PartPath() const { return DiskPath().string() + ".part"; }

std::filesystem::path AssetBundleLoader::PackagedPath() const {
  return fetch_.packagedFolder / AssetBundleNaming::GetFullAssetBundleName(fetch_.baseName, fetch_.versionToUse);
}

void AssetBundleLoader::Update() {
  switch (step_) {
    case Step::WaitOneFrame:
      step_ = Step::Begin;  // the fetch starts a frame after it was asked for
      return;
    case Step::Begin:
      return Begin();
    case Step::Downloading:
      if (request_ && request_->IsDone()) SettleDownload();
      return;
    case Step::Finished:
      return;
  }
}

// The order matters: an uncompressed bundle prefers its stored copy even when it is embedded,
// while an embedded compressed one skips the cache. OpenPackaged always settles the fetch, so an
// embedded bundle never reaches the network.
void AssetBundleLoader::Begin() {
  if (!fetch_.isCompressed && TryStoredCopy()) return;
  if (fetch_.isCompressed && !fetch_.isEmbedded && TryCachedCopy()) return;
  if (fetch_.isEmbedded) return OpenPackaged();
  StartDownload();
}

// A stored copy is used only when it still matches the list's digest and opens; otherwise
// it is deleted and fetched again.
bool AssetBundleLoader::TryStoredCopy() {
  const std::filesystem::path path = DiskPath();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  // Without a digest in the list the check is skipped, and opening the file is the only test left.
  // On a mismatch the file is not opened at all, and error stays empty.
  const bool digestHolds = fetch_.sha256.empty() || engine::Sha256::OfFile(path) == fetch_.sha256;
  std::string error;
  auto bundle = digestHolds ? engine::AssetBundle::OpenFile(path, {}, &error) : nullptr;
  if (bundle) {
    Succeed(std::move(bundle), false);
    return true;
  }
  KX::WARN("AssetBundleLoader: stored {0} is damaged ({1}); deleting it and fetching it again", path.filename().string(),
           digestHolds ? error : std::string("checksum mismatch"));
  RemoveQuietly(path);
  return false;
}

// A cached copy opens without the network; one that fails its checks or does not open is
// deleted (one warning) and fetched again.
bool AssetBundleLoader::TryCachedCopy() {
  const DownloadCache cache(DownloadCache::FolderIn(fetch_.dataFolder));
  // A path found earlier by bundle name wins, because such a fetch may have no address to build
  // the cache name from.
  const std::filesystem::path path = fetch_.cachedCopy.empty()
                                         ? cache.PathFor(fetch_.baseName, fetch_.url, fetch_.assetBundleVersion)
                                         : fetch_.cachedCopy;
  auto bytes = cache.ReadFile(path, fetch_.expectedSize, fetch_.sha256);
  // ReadFile has already warned about a damaged copy and deleted it, so nothing is logged here.
  if (!bytes) return false;
  std::string error;
  auto bundle = engine::AssetBundle::OpenBytes(AssetBundleNaming::GetAssetBundleStem(fetch_.baseName, fetch_.versionToUse),
                                               std::move(*bytes), {}, &error);
  if (!bundle) {
    KX::WARN("AssetBundleLoader: cached {0} does not open ({1}); deleting it and fetching it again", path.filename().string(), error);
    cache.Discard(path);
    return false;
  }
  // Set before Succeed, which deletes this file if the callback refuses the bundle.
  cachedPath_ = path;
  Succeed(std::move(bundle), false);
  return true;
}

// Opens the shipped file where it lies and copies nothing. Passing false to Succeed, with
// cachedPath_ empty on this route, means a refused bundle leaves the packaged file alone.
void AssetBundleLoader::OpenPackaged() {
  const std::filesystem::path path = PackagedPath();
  std::error_code ec;
  const std::string kind = fetch_.isCompressed ? "compressed" : "embedded uncompressed";
  if (!std::filesystem::is_regular_file(path, ec)) return Fail("the " + kind + " bundle file does not exist: " + path.string());
  auto bundle = engine::AssetBundle::OpenFile(path);
  if (!bundle) return Fail("opening the " + kind + " bundle failed: " + path.string());
  Succeed(std::move(bundle), false);
}

void AssetBundleLoader::StartDownload() {
  // Both refusals come before any request is made; CheckDownloaded relies on the digest being
  // present.
  if (fetch_.sha256.empty()) return Fail("the asset list gives no checksum for " + fetch_.baseName);
  if (fetch_.expectedSize > fetch_.maxDownloadBytes) return Fail(fetch_.baseName + " is larger than a download may be");
  engine::HttpRequestSettings settings;
  settings.url = fetch_.url;
  // A known size is also the limit: with 5000 announced, 5000 bytes are allowed; with 0, the
  // general maximum applies.
  settings.maxBodyBytes = fetch_.expectedSize ? fetch_.expectedSize : fetch_.maxDownloadBytes;
  settings.connectTimeoutSeconds = fetch_.connectTimeoutSeconds;
  settings.totalTimeoutSeconds = fetch_.totalTimeoutSeconds;
  // Only an uncompressed body goes to a file. CheckDownloaded and SettleDownload test the same
  // flag to know where the bytes are.
  if (!fetch_.isCompressed) settings.bodyFile = PartPath();
  step_ = Step::Downloading;
  request_ = http_.Start(std::move(settings));
}

void AssetBundleLoader::SettleDownload() {
  // Taking the request out of the member leaves request_ null for any call made from a callback,
  // while the local keeps the body alive to the end of this method.
  auto request = std::move(request_);
  if (!request->Succeeded()) return Fail(request->Error().empty() ? "the download failed with an empty error" : request->Error());
  if (const std::string problem = CheckDownloaded(request->Body()); !problem.empty()) {
    RemoveQuietly(PartPath());
    return Fail(problem);
  }
  if (fetch_.isCompressed) {
    auto bundle = engine::AssetBundle::OpenBytes(AssetBundleNaming::GetAssetBundleStem(fetch_.baseName, fetch_.versionToUse),
                                         request->Body());
    if (!bundle) return Fail("opening the downloaded bundle failed: " + fetch_.url);
    // Only a verified bundle that opens is cached; a cache that cannot be written still plays it.
    const DownloadCache cache(DownloadCache::FolderIn(fetch_.dataFolder));
    // The path is remembered only when the write worked, so Succeed has a file to delete if the
    // bundle is refused.
    if (cache.Store(fetch_.baseName, fetch_.url, fetch_.assetBundleVersion, request->Body())) {
      cachedPath_ = cache.PathFor(fetch_.baseName, fetch_.url, fetch_.assetBundleVersion);
    }
    // False although the bytes are new: the fresh-download steps in Succeed work on DiskPath,
    // where a compressed bundle has no file.
    return Succeed(std::move(bundle), false);
  }
  StoreAndOpen();
}

// Empty when the downloaded bytes are what the list announced.
std::string AssetBundleLoader::CheckDownloaded(const std::string& body) const {
  std::error_code ec;
  const std::uint64_t size = fetch_.isCompressed ? body.size() : std::filesystem::file_size(PartPath(), ec);
  // file_size returns a huge value on failure, so ec has to be tested before the size is compared.
  if (ec) return "the downloaded file is missing: " + PartPath().string();
  if (fetch_.expectedSize && size != fetch_.expectedSize) {
    return "the download of " + fetch_.baseName + " is " + std::to_string(size) + " bytes, not " + std::to_string(fetch_.expectedSize);
  }
  const auto digest = fetch_.isCompressed ? std::optional<std::string>(engine::Sha256::Of(body)) : engine::Sha256::OfFile(PartPath());
  // digest is an optional, and an empty one never equals a string, so a file that yields no digest
  // fails here too.
  if (digest != fetch_.sha256) return "the download of " + fetch_.baseName + " fails its checksum";
  return {};
}

void AssetBundleLoader::StoreAndOpen() {
  const std::filesystem::path path = DiskPath();
  if (!engine::Files::MoveIntoPlace(PartPath(), path)) {
    RemoveQuietly(PartPath());
    return Fail("could not store the downloaded bundle as " + path.string());
  }
  auto bundle = engine::AssetBundle::OpenFile(path);
  if (!bundle) {
    // The bytes matched the digest but do not open, so the file is removed rather than left for
    // the next fetch to find.
    RemoveQuietly(path);
    return Fail("opening the downloaded bundle failed: " + path.string());
  }
  Succeed(std::move(bundle), true);
}

// Only "<base>_android_*.assetbundle" directly in the data folder, never the new file:
// anything else whose path merely mentions the base name is not ours to delete.
void AssetBundleLoader::DeleteOlderCopies() const {
  const std::string keep = DiskPath().filename().string();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(fetch_.dataFolder, ec)) {
    const std::string name = entry.path().filename().string();
    // A ".part" left by an interrupted download of an older version goes as well.
    const std::string whole = name.ends_with(".part") ? name.substr(0, name.size() - 5) : name;
    // The untrimmed name is compared with keep, so a leftover part file of the current version
    // goes too. For darkforest, "darkforest_android_1_2_2_4.assetbundle.part" is tested without
    // its last 5 characters and matches.
    if (name == keep || !AssetBundleNaming::IsCopyOf(whole, fetch_.baseName)) continue;
    std::error_code ignored;
    if (!entry.is_regular_file(ignored)) continue;
    RemoveQuietly(entry.path());
    KX::LOG("AssetBundleLoader: deleted the older copy {0}", name);
  }
}

// The state is closed before the callback runs, so a callback that asks the loader sees it
// finished.
void AssetBundleLoader::Succeed(std::shared_ptr<engine::AssetBundle> bundle, bool freshDownload) {
  step_ = Step::Finished;
  finished_ = true;
  bundleAvailable_ = true;
  if (successCallbackCalled_ || failureCallbackCalled_) return;
  successCallbackCalled_ = true;
  // A missing callback counts as acceptance. The loader must outlive this call, since its members
  // are read afterwards.
  const bool accepted = onSuccess_ ? onSuccess_(std::move(bundle)) : true;
  if (!accepted && !cachedPath_.empty()) DownloadCache(DownloadCache::FolderIn(fetch_.dataFolder)).Discard(cachedPath_);
  if (!freshDownload) return;
  // Older copies go only once the new bundle is accepted; a refused one is deleted itself and the
  // older ones stay.
  if (accepted) {
    DeleteOlderCopies();
  } else {
    RemoveQuietly(DiskPath());
  }
}

void AssetBundleLoader::Fail(const std::string& error) {
  step_ = Step::Finished;
  finished_ = true;
  if (successCallbackCalled_ || failureCallbackCalled_) return;
  // Set before onFailure_ runs, so a callback that cancels or fails again cannot cause a second
  // report.
  failureCallbackCalled_ = true;
  KX::WARN("AssetBundleLoader: {0}: {1}", fetch_.baseName, error);
  if (onFailure_) onFailure_(error);
}

// Also works before the download has begun: there is no request to abort then, but the failure is
// still reported.
void AssetBundleLoader::CancelDownload() {
  if (finished_) return;
  if (request_) {
    request_->Abort();
    request_.reset();
  }
  Fail("CancelDownload called");
}

// Setting both flags silences Succeed and Fail, so afterwards both accessors return true even if
// no callback ran.
void AssetBundleLoader::Abandon() {
  if (request_) request_->Abort();
  request_.reset();
  step_ = Step::Finished;
  finished_ = true;
  successCallbackCalled_ = failureCallbackCalled_ = true;  // nothing is reported from now on
}

// A transfer fills the first 95 percent: half done gives 0.475. A request that is done but not yet
// settled shows 0.98 or 0.99, and 1.0 means finished, whether it succeeded or failed.
float AssetBundleLoader::GetProgress() const {
  if (finished_) return 1.0f;
  if (!request_) return 0.0f;
  if (request_->IsDone()) {
    if (BundleRegistry::IsRegistered(fetch_.baseName) && !fetch_.isCompressed) return 0.99f;
    return bundleAvailable_ ? 1.0f : 0.98f;
  }
  return request_->Progress() * 0.95f;
}
