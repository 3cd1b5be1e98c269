/*
 * Checks whether the device language's pack is at hand, otherwise has the store open or fetch it,
 * and passes progress and outcome to one waiting requester. CheckLoad may answer before it returns
 * or later, through callbacks that hold this, so the manager must outlive a running load.
 */
#include "localisation/download_manager_localization.h"

#include "common/kx.h"
#include "localisation/localization.h"

DownloadManagerLocalization::DownloadManagerLocalization(Localization& words) : words_(words) {}

void DownloadManagerLocalization::UsePackStore(LanguagePackStore* store) {
  store_ = store;
  words_.UsePackStore(store);
}

void DownloadManagerLocalization::CheckLoad(LocalizationDownloadRequester& requester) {
  requester_ = &requester;
  // Each callback keeps its own number: with check 1 still loading, a second CheckLoad makes
  // check_ 2, and the answers of 1 are dropped.
  const int check = ++check_;
  const std::string language = words_.GetLangBySystem();
  const std::string pack = Localization::GetAssetBundleName(language);
  LanguagePackStore& store = PackStore();
  const bool stored = !pack.empty() && store.IsStoredAtLatestVersion(pack);
  // A stored pack whose language is not loaded yet still goes through Load, which opens it.
  if (pack.empty() || (stored && words_.GetLoadedLanguage() == language)) return Report(true);
  if (!stored && !store.CanFetch()) {
    KX::WARN("language pack {0} cannot be fetched now; the built-in fonts serve", pack);
    return Report(false);
  }
  loading_ = pack;
  progressShown_ = true;
  requester.OnProgressUpdate(0.0f);
  // A later check, or a forgotten requester, makes the answers of this fetch go nowhere.
  store.Load(
      pack,
      [this, check](float progress) {
        if (check == check_ && requester_ != nullptr) requester_->OnProgressUpdate(progress);
      },
      [this, check, pack](bool loaded) {
        if (check != check_) return;
        if (!loaded) KX::WARN("language pack {0} was not loaded; the built-in fonts serve", pack);
        loading_.clear();
        progressShown_ = false;
        Report(loaded);
      });
}

void DownloadManagerLocalization::Forget(const LocalizationDownloadRequester& requester) {
  if (requester_ == &requester) requester_ = nullptr;
}

void DownloadManagerLocalization::Report(bool ready) {
  // Cleared before the call, so a requester that starts a new check from inside its answer stays
  // registered.
  LocalizationDownloadRequester* requester = requester_;
  requester_ = nullptr;
  if (requester != nullptr) requester->OnLocalizationDownloadCheckDone(ready);
}
