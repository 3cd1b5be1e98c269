#pragma once

#include <string>

#include "content/resource_manager.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/handle.h"

// Fetches and opens one bundle for whoever asks: the high-resolution interface art
// ("hiresresources", completion "OnUIDownloadCheckDone") and the device language's pack
// (completion "OnLocalizationDownloadCheckDone"). The requester hears "OnProgressUpdate" when
// the fetch starts and the completion (success) once; events for other bundles are ignored.
class SingleBundleDownloadManager {
 public:
  using Requester = engine::Handle<engine::GameObject>;
  static constexpr const char* kUiCompletion = "OnUIDownloadCheckDone";
  static constexpr const char* kLocalizationCompletion = "OnLocalizationDownloadCheckDone";

  SingleBundleDownloadManager(ResourceManager& resources, std::string bundleName, std::string completionMessage);
  ~SingleBundleDownloadManager();
  SingleBundleDownloadManager(const SingleBundleDownloadManager&) = delete;
  SingleBundleDownloadManager& operator=(const SingleBundleDownloadManager&) = delete;

  const std::string& bundleName() const { return bundleName_; }
  // The language pack follows the device language, so its name can change between checks.
  void SetBundleName(std::string name);
  void CheckLoad(Requester requester);
  bool IsLoading() const { return loading_; }
  float GetProgress() const { return loader_ ? loader_->GetProgress() : (loading_ ? 0.0f : 1.0f); }
  // The interface art is never required.
  static bool NeedHiresUI() { return false; }

 private:
  void Subscribe();
  void Unsubscribe();
  void Finish(const std::string& name, bool success);

  ResourceManager& resources_;
  std::string bundleName_;
  std::string completionMessage_;
  Requester requester_;
  std::shared_ptr<AssetBundleLoader> loader_;
  bool loading_ = false;
  engine::EventToken successToken_ = 0;
  engine::EventToken failureToken_ = 0;
};
