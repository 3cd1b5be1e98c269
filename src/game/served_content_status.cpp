#include "game/served_content_status.h"

#include "engine/engine.h"
#include "game/content_requester.h"
#include "game/content_services.h"
#include "track/environment_set_manager.h"

namespace game {

namespace {

// Hands a one-shot callback its outcome, leaving none behind (a callback may ask again).
void Finish(ContentDeliveryStatus::Done& done, bool succeeded) {
  ContentDeliveryStatus::Done call = std::move(done);
  done = nullptr;
  if (call) call(succeeded);
}

template <typename Test>
bool EverySet(Test test) {
  const EnvironmentSetManager& sets = EnvironmentSetManager::SharedInstance();
  for (const auto& [id, set] : sets.AllDict) {
    if (!test(sets, id)) return false;
  }
  return true;
}

}  // namespace

ContentRequester& ServedContentStatus::Requester() {
  if (ContentRequester* requester = requester_.Get()) return *requester;
  engine::GameObject& object = engine::Engine::Shared().scene().CreateObject("content-delivery");
  engine::Engine::Shared().scene().DontDestroyOnLoad(object);
  ContentRequester& requester = object.AddComponent<ContentRequester>();
  requester.onAssetListDone = [this] { OnAssetListDone(); };
  requester.onEnvironmentsDone = [this](bool success) { OnEnvironmentsDone(success); };
  requester_ = &requester;
  return requester;
}

void ServedContentStatus::Update() {
  // A reply the list could not be read from notifies nobody; the asking screen still hears.
  if (listRequested_ && !services_.AssetList().IsCheckInProgress()) {
    listRequested_ = false;
    Finish(listDone_, services_.AssetList().IsReady());
  }
}

bool ServedContentStatus::HasContentServer() const { return services_.Served(); }

bool ServedContentStatus::IsAssetListPresent() const { return services_.AssetList().IsReady(); }

void ServedContentStatus::RequestAssetList(Done done) {
  if (!services_.Served()) {
    Finish(done, false);  // nowhere to ask
    return;
  }
  listDone_ = std::move(done);
  listRequested_ = true;
  services_.AssetList().RequestPYXAssetList(Requester().gameObject());
  // Nothing was asked of the server (every set built in): the list stays as it is.
  if (!services_.AssetList().IsCheckInProgress()) Update();
}

void ServedContentStatus::OnAssetListDone() {
  services_.Resources().UseAssetList(services_.AssetList().pyxAssetBundleData());
  services_.RefreshSetPresence();
  listRequested_ = false;
  Finish(listDone_, services_.AssetList().IsReady());
}

void ServedContentStatus::CheckAssetList() { services_.RefreshSetPresence(); }

bool ServedContentStatus::IsSetAvailable(int setId) const {
  return EnvironmentSetManager::SharedInstance().IsLocallyAvailable(setId);
}

bool ServedContentStatus::IsSetAtLatestVersion(int setId) const {
  return EnvironmentSetManager::SharedInstance().IsLocallyAvailableAndLatestVersion(setId);
}

bool ServedContentStatus::AreAllSetsAvailable() const {
  return EverySet([](const EnvironmentSetManager& sets, int id) { return sets.IsLocallyAvailable(id); });
}

bool ServedContentStatus::AreAllSetsAtLatestVersion() const {
  return EverySet([](const EnvironmentSetManager& sets, int id) { return sets.IsLocallyAvailableAndLatestVersion(id); });
}

void ServedContentStatus::StartDownload(Download what, Done done) {
  if (what != Download::Environments) {
    if (done) done(true);  // counted as present above: nothing to fetch
    return;
  }
  if (!services_.Served()) {
    Finish(done, false);  // nowhere to download from
    return;
  }
  DownloadManager& downloads = services_.Downloads();
  if (downloads.IsDownloading()) {
    downloads.DownloadAllLocations(Requester().gameObject());  // shows the error, keeps the batch
    if (done) done(false);
    return;
  }
  environmentsDone_ = std::move(done);
  downloads.SetLocations(ContentServices::EnvironmentLocations());
  downloads.DownloadAllLocations(Requester().gameObject());
}

void ServedContentStatus::OnEnvironmentsDone(bool success) {
  services_.RefreshSetPresence();
  Finish(environmentsDone_, success);
}

void ServedContentStatus::CancelDownload(Download what) {
  if (what != Download::Environments) return;
  // The screen that cancels knows already; telling it "failed" would show a failure it asked for.
  environmentsDone_ = nullptr;
  services_.Downloads().CancelDownload();
  services_.RefreshSetPresence();
}

bool ServedContentStatus::IsDownloading(Download what) const {
  return what == Download::Environments && services_.Downloads().IsDownloading();
}

float ServedContentStatus::Progress(Download what) const {
  return what == Download::Environments ? services_.Downloads().GetTotalDownloadProgress() : 1.0f;
}

}  // namespace game
