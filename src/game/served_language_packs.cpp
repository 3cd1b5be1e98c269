/*
 * Fetches language packs through the resource manager and copies their fonts out to files, so that
 * they can be used by path. Load handles one pack at a time: it subscribes to the manager's
 * success and failure events, Frame passes progress on meanwhile, and Finish ends the load and
 * tells the caller. FileInPack works on packs already opened and remembers its results; an empty
 * path tells the caller to use the built-in font.
 */
#include "game/served_language_packs.h"

#include <fstream>
#include <system_error>

#include "common/kx.h"

namespace game {

std::string ServedLanguagePacks::FontEntry(std::string_view builtInFont) {
  // Only the file name counts: "assets/fonts/Title.ttf" is looked up as "Fonts/Title.ttf".
  return "Fonts/" + std::filesystem::path(builtInFont).filename().string();
}

ServedLanguagePacks::ServedLanguagePacks(ResourceManager& resources, bool served, std::filesystem::path dataFolder)
    : resources_(resources), served_(served), folder_(std::move(dataFolder) / kFolder) {}

// The event handlers capture this object, so they must not stay subscribed after it is gone.
ServedLanguagePacks::~ServedLanguagePacks() { Unsubscribe(); }

bool ServedLanguagePacks::IsStoredAtLatestVersion(std::string_view pack) const {
  return !pack.empty() && resources_.IsAssetBundleAvailable(std::string(pack));
}

std::string ServedLanguagePacks::FileInPack(std::string_view pack, std::string_view assetPath) const {
  // Only fonts (files named by their path) come out of a pack; the logo stays a built-in sprite.
  if (assetPath.find('/') == std::string_view::npos) return {};
  const auto info = resources_.AssetBundles().find(std::string(pack));
  if (info == resources_.AssetBundles().end() || info->second.assetBundle == nullptr) return {};
  const std::string entry = FontEntry(assetPath);
  // The pack is part of the key because two packs may hold a font of the same name.
  const std::string key = std::string(pack) + "/" + entry;
  // Failures are remembered too: a font that could not be read or written returns its empty path
  // here without another try.
  if (const auto known = written_.find(key); known != written_.end()) return known->second;
  std::string& file = written_[key];  // empty until written: a failure is warned about once
  const auto bytes = info->second.assetBundle->Read(entry);
  if (!bytes) {
    KX::WARN("language pack {0} has no readable {1}; the built-in font serves", std::string(pack), entry);
    return {};
  }
  const std::filesystem::path target = folder_ / std::string(pack) / std::filesystem::path(entry).filename();
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  // The bytes go to a ".part" file that is renamed only when written, so the final name does not
  // show a half-written font. The inner block closes the stream before the rename.
  const std::filesystem::path part = target.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    if (!out) {
      KX::WARN("language pack {0}: {1} could not be written; the built-in font serves", std::string(pack), target.string());
      std::filesystem::remove(part, ec);
      return {};
    }
  }
  std::filesystem::rename(part, target, ec);
  if (ec) {
    KX::WARN("language pack {0}: {1} could not be written; the built-in font serves", std::string(pack), target.string());
    std::filesystem::remove(part, ec);
    return {};
  }
  file = target.string();
  return file;
}

// A pack already stored, or a missing server, is answered before this returns and leaves a load
// under way untouched.
void ServedLanguagePacks::Load(std::string_view pack, std::function<void(float)> progress,
                               std::function<void(bool)> done) {
  const std::string name(pack);
  if (IsStoredAtLatestVersion(name)) {
    if (progress) progress(1.0f);
    if (done) done(true);
    return;
  }
  if (!served_) {
    if (done) done(false);
    return;
  }
  // A new load replaces one under way: the earlier caller hears nothing more.
  Unsubscribe();
  // Name, callbacks and subscriptions must all be in place before LoadAssetBundle, since Finish
  // may run inside that call and compares against loading_.
  loading_ = name;
  progress_ = std::move(progress);
  done_ = std::move(done);
  successToken_ = resources_.onAssetBundleLoadSuccess.Subscribe(
      [this](const std::string& bundle, std::int32_t, bool) { Finish(bundle, true); }, this);
  failureToken_ = resources_.onAssetBundleLoadFailure.Subscribe(
      [this](const std::string& bundle, std::int32_t, const std::string&) { Finish(bundle, false); }, this);
  // A fetch that cannot start raises its failure at once, which finishes this load.
  resources_.LoadAssetBundle(name, false, -1, false);
}

// Reports nothing while the bundle has no entry or no loader yet.
void ServedLanguagePacks::Frame() {
  if (loading_.empty() || !progress_) return;
  const auto info = resources_.AssetBundles().find(loading_);
  if (info != resources_.AssetBundles().end() && info->second.loader) progress_(info->second.loader->GetProgress());
}

void ServedLanguagePacks::Finish(const std::string& name, bool loaded) {
  if (name != loading_) return;  // another manager's bundle
  // The load is fully put away before anyone is called, so the done callback may start another
  // Load without its state being overwritten here. A failed load skips the final 1.0 and reports
  // only false.
  Unsubscribe();
  loading_.clear();
  auto done = std::move(done_);
  auto progress = std::move(progress_);
  done_ = nullptr;
  progress_ = nullptr;
  if (loaded && progress) progress(1.0f);
  if (done) done(loaded);
}

void ServedLanguagePacks::Unsubscribe() {
  // Also reached with nothing subscribed, as on a first Load; zeroing the tokens forgets the ones
  // already used.
  resources_.onAssetBundleLoadSuccess.Unsubscribe(successToken_);
  resources_.onAssetBundleLoadFailure.Unsubscribe(failureToken_);
  successToken_ = failureToken_ = 0;
}

}  // namespace game
