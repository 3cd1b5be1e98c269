#pragma once

#include "ui/content_delivery_status.h"

// The content status of a build that ships every set, the art and every language: all of it
// present and current, a connection at hand, and a download that succeeds at once (there is
// nothing to fetch). Stands in where no content delivery runs: a session that only looks at
// the profile, and screens shown on their own.
class AllContentPresent : public ContentDeliveryStatus {
 public:
  bool HasConnection() const override { return true; }
  bool IsAssetListPresent() const override { return true; }
  void RequestAssetList(Done done) override;
  void CheckAssetList() override {}

  bool IsSetAvailable(int) const override { return true; }
  bool IsSetAtLatestVersion(int) const override { return true; }
  bool AreAllSetsAvailable() const override { return true; }
  bool AreAllSetsAtLatestVersion() const override { return true; }
  bool HasOldEnvironmentFiles() const override { return false; }
  bool IsHiResArtDownloaded() const override { return true; }

  std::string LanguagePackName(std::string_view language) const override { return std::string(language); }
  bool IsLanguagePackAtLatestVersion(std::string_view) const override { return true; }

  void StartDownload(Download what, Done done) override;
  void CancelDownload(Download) override {}
  bool IsDownloading(Download) const override { return false; }
  float Progress(Download) const override { return 1.0f; }
};
