/*
 * Answers the game's questions about content from plain fields that a test can change at any time,
 * so nothing is really fetched. Downloads carry the only hidden state: StartDownload keeps the
 * caller's callback, and it stays until Finish calls it or CancelDownload drops it uncalled.
 */
#pragma once

#include <string>

#include "ui/content_delivery_status.h"

// Content delivery as a test scripts it: what is present, the connection, and downloads that
// wait until the test finishes them (or moves their progress).
class ScriptedContent : public ContentDeliveryStatus {
 public:
  bool connected = true;
  bool assetList = true;
  bool allSetsAvailable = true;
  bool allSetsLatest = true;
  bool oldEnvironmentFiles = false;
  bool hiResArt = true;
  bool languageLatest = true;
  float progress = 0.0f;
  int downloadsStarted = 0;
  int cancels = 0;

  bool HasConnection() const override { return connected; }
  bool IsAssetListPresent() const override { return assetList; }
  // Reports success at once, whatever assetList says, and accepts an empty callback.
  void RequestAssetList(Done done) override {
    if (done) done(true);
  }
  void CheckAssetList() override {}
  bool IsSetAvailable(int) const override { return allSetsAvailable; }
  bool IsSetAtLatestVersion(int) const override { return allSetsLatest; }
  bool AreAllSetsAvailable() const override { return allSetsAvailable; }
  bool AreAllSetsAtLatestVersion() const override { return allSetsLatest; }
  bool HasOldEnvironmentFiles() const override { return oldEnvironmentFiles; }
  bool IsHiResArtDownloaded() const override { return hiResArt; }
  std::string LanguagePackName(std::string_view language) const override { return std::string(language); }
  bool IsLanguagePackAtLatestVersion(std::string_view) const override { return languageLatest; }

  void StartDownload(Download, Done done) override {
    ++downloadsStarted;
    // There is one slot for every kind of download, so a second start replaces the first callback,
    // which is then never called.
    running_ = std::move(done);
  }
  void CancelDownload(Download) override {
    ++cancels;
    running_ = nullptr;
  }
  // The held callback is the mark of a running download, so one started with an empty callback
  // doesn't count as running.
  bool IsDownloading(Download) const override { return static_cast<bool>(running_); }
  float Progress(Download) const override { return progress; }

  // The running download ends with this outcome.
  void Finish(bool succeeded) {
    // The slot is emptied before the call, so the callback may start another download without
    // losing it afterwards.
    Done done = std::move(running_);
    running_ = nullptr;
    if (done) done(succeeded);
  }

 private:
  Done running_;
};
