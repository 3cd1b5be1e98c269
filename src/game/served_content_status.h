#pragma once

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
// language pack counts as present once the resource manager has opened it; its download runs
// through the language manager, and the words then take their fonts from it. The interface
// art has no download of its own here yet: it counts as present.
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
  bool IsHiResArtDownloaded() const override { return true; }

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

  ContentServices& services_;
  // Made again when the scene it lived in was cleared.
  engine::Handle<ContentRequester> requester_;
  Done listDone_;
  Done environmentsDone_;
  Done languageDone_;
  float languageProgress_ = 1.0f;
  bool listRequested_ = false;
};

}  // namespace game
