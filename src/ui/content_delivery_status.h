#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the screens ask of content delivery: which sets, art and language packs are present
// and current, whether a connection exists, and the downloads the dialogs start, follow and
// cancel. The screens never fetch anything themselves.
class ContentDeliveryStatus {
 public:
  // What a download dialog fetches.
  enum class Download : int { Environments = 0, HiResArt = 1, LanguagePack = 2 };
  // Called once per download with its outcome.
  using Done = std::function<void(bool succeeded)>;

  virtual ~ContentDeliveryStatus() = default;

  virtual bool HasConnection() const = 0;
  // An asset server is set up to download from; without one a download prompt says so.
  virtual bool HasContentServer() const { return true; }
  virtual bool IsAssetListPresent() const = 0;
  // Asks the asset server for its list; `done` hears whether it came.
  virtual void RequestAssetList(Done done) = 0;
  // Compares the present bundles with the asset list (after a prompt was passed by).
  virtual void CheckAssetList() = 0;

  virtual bool IsSetAvailable(int setId) const = 0;
  virtual bool IsSetAtLatestVersion(int setId) const = 0;
  virtual bool AreAllSetsAvailable() const = 0;
  virtual bool AreAllSetsAtLatestVersion() const = 0;
  // A set file of an older release lies in the data folder.
  virtual bool HasOldEnvironmentFiles() const = 0;
  virtual bool IsHiResArtDownloaded() const = 0;

  // The language pack a language needs; empty when it needs none.
  virtual std::string LanguagePackName(std::string_view language) const = 0;
  virtual bool IsLanguagePackAtLatestVersion(std::string_view language) const = 0;

  virtual void StartDownload(Download what, Done done) = 0;
  virtual void CancelDownload(Download what) = 0;
  virtual bool IsDownloading(Download what) const = 0;
  // 0..1 of the running download.
  virtual float Progress(Download what) const = 0;
};
