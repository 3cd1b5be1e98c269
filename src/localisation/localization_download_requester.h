#pragma once

// Who asked DownloadManagerLocalization to check the language pack: it hears the fetch's
// progress and, once, that the check is done.
class LocalizationDownloadRequester {
 public:
  virtual ~LocalizationDownloadRequester() = default;
  // 0..1 while a pack is being fetched.
  virtual void OnProgressUpdate(float progress) {}
  // `ready`: the device language's pack is at hand (or it needs none); false when it could
  // not be had, and the built-in fonts serve.
  virtual void OnLocalizationDownloadCheckDone(bool ready) = 0;
};
