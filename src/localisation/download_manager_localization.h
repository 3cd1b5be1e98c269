#pragma once

#include <memory>
#include <string>

#include "localisation/built_in_language_packs.h"
#include "localisation/localization_download_requester.h"

class Localization;

// Makes sure the language pack of the device language is at hand before the game switches
// to it: the start-up prompts ask, and hear "OnProgressUpdate" and then, once,
// "OnLocalizationDownloadCheckDone". Packs come from a LanguagePackStore: the built-in one
// unless content delivery hands over its own.
class DownloadManagerLocalization {
 public:
  explicit DownloadManagerLocalization(Localization& words);

  // Checks (and fetches when needed) the device language's pack for `requester`, which
  // must outlive the check or be forgotten first. A new check replaces one in progress.
  void CheckLoad(LocalizationDownloadRequester& requester);
  // The requester is going away: it hears nothing more.
  void Forget(const LocalizationDownloadRequester& requester);

  // Where packs come from; nothing puts back the built-in packs. The store must outlive
  // the manager, and Localization takes its fonts from the same store.
  void UsePackStore(LanguagePackStore* store);
  LanguagePackStore& PackStore() { return store_ != nullptr ? *store_ : builtIn_; }

  bool IsProgressBarShown() const { return progressShown_; }
  const std::string& PackInProgress() const { return loading_; }

 private:
  void Report(bool ready);

  Localization& words_;
  BuiltInLanguagePacks builtIn_;
  LanguagePackStore* store_ = nullptr;
  LocalizationDownloadRequester* requester_ = nullptr;
  std::string loading_;
  int check_ = 0;
  bool progressShown_ = false;
};
