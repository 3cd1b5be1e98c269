#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/handle.h"
#include "localisation/localization_download_requester.h"
#include "ui/content_delivery_status.h"

namespace game {

class ContentRequester;
class ContentServices;

// What the screens see of content delivery: the asset list, the sets the set manager counts as
// present and current (the stored bundles mount with or without a server), and the environment
// batch they start, follow and cancel. Without an asset server nothing can be downloaded: a
// world not stored shows as not downloaded, and its prompt says no server is set up. A
// language pack counts as present once the resource manager has opened it (at start from the
// download cache when it was fetched at an earlier launch); its download runs
// through the language manager, and the words then take their fonts from it. The interface
// art ("hiresresources") counts as downloaded once opened (also from the download cache) and its
// atlas written out for the window to draw with.
class ServedContentStatus : public ContentDeliveryStatus, public LocalizationDownloadRequester {
 public:
  explicit ServedContentStatus(ContentServices& services) : services_(services) {}

  // Once a frame: a list request that ended without a list tells its caller so.
  void Update();

  bool HasConnection() const override { return true; }
  bool HasContentServer() const override;
  bool IsAssetListPresent() const override;
  void RequestAssetList(Done done) override;
  void CheckAssetList() override;

  bool IsSetAvailable(int setId) const override;
  bool IsSetAtLatestVersion(int setId) const override;
  bool AreAllSetsAvailable() const override;
  bool AreAllSetsAtLatestVersion() const override;
  bool HasOldEnvironmentFiles() const override { return false; }
  bool IsHiResArtDownloaded() const override;
  // The high-resolution atlas's picture and index as written out; empty while not downloaded.
  std::filesystem::path HiResAtlasPicture() const;
  std::filesystem::path HiResAtlasIndex() const;
  // The art was opened without a download (from the download cache): its atlas is written out.
  void TakeUpOpenedArt() { artWritten_ = WriteOutArt(); }
  // Where the art's files go inside the data folder.
  static constexpr const char* kArtFolder = "hires-art";

  std::string LanguagePackName(std::string_view language) const override;
  bool IsLanguagePackAtLatestVersion(std::string_view language) const override;

  void StartDownload(Download what, Done done) override;
  void CancelDownload(Download what) override;
  bool IsDownloading(Download what) const override;
  float Progress(Download what) const override;

  void OnProgressUpdate(float progress) override { languageProgress_ = progress; }
  void OnLocalizationDownloadCheckDone(bool ready) override;

 private:
  ContentRequester& Requester();
  void OnAssetListDone();
  void OnEnvironmentsDone(bool success);
  void OnArtDone(bool success);
  bool WriteOutArt();

  ContentServices& services_;
  // Made again when the scene it lived in was cleared.
  engine::Handle<ContentRequester> requester_;
  Done listDone_;
  Done environmentsDone_;
  Done languageDone_;
  Done artDone_;
  bool artWritten_ = false;
  float languageProgress_ = 1.0f;
  bool listRequested_ = false;
};

}  // namespace game
