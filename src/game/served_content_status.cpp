#include "game/served_content_status.h"

#include "common/kx.h"
#include "engine/engine.h"
#include "game/content_requester.h"
#include "game/content_services.h"
#include "localisation/localization.h"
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

std::string ServedContentStatus::LanguagePackName(std::string_view language) const {
  return Localization::GetAssetBundleName(language);
}

bool ServedContentStatus::IsLanguagePackAtLatestVersion(std::string_view language) const {
  const std::string pack = LanguagePackName(language);
  return pack.empty() || services_.LanguagePacks().IsStoredAtLatestVersion(pack);
}

void ServedContentStatus::StartDownload(Download what, Done done) {
  if (what == Download::HiResArt) {
    if (done) done(true);  // counted as present above: nothing to fetch
    return;
  }
  if (what == Download::LanguagePack) {
    if (!services_.Served()) {
      KX::WARN("no asset server is set up: the language pack cannot be fetched; the built-in fonts serve");
      Finish(done, false);
      return;
    }
    languageDone_ = std::move(done);
    languageProgress_ = 0.0f;
    services_.Languages().CheckLoad(*this);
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

void ServedContentStatus::OnLocalizationDownloadCheckDone(bool ready) {
  languageProgress_ = 1.0f;
  // The words read their fonts again, now from the pack when it came.
  if (ready && !Localization::SharedInstance().GetLoadedLanguage().empty()) Localization::SharedInstance().UpdateMainFont();
  Finish(languageDone_, ready);
}

void ServedContentStatus::CancelDownload(Download what) {
  if (what == Download::LanguagePack) {
    // The fetch finishes on its own; the screen that cancelled hears nothing of it.
    services_.Languages().Forget(*this);
    languageDone_ = nullptr;
    languageProgress_ = 1.0f;
    return;
  }
  if (what != Download::Environments) return;
  // The screen that cancels knows already; telling it "failed" would show a failure it asked for.
  environmentsDone_ = nullptr;
  services_.Downloads().CancelDownload();
  services_.RefreshSetPresence();
}

bool ServedContentStatus::IsDownloading(Download what) const {
  if (what == Download::LanguagePack) return !services_.Languages().PackInProgress().empty();
  return what == Download::Environments && services_.Downloads().IsDownloading();
}

float ServedContentStatus::Progress(Download what) const {
  if (what == Download::LanguagePack) return languageProgress_;
  return what == Download::Environments ? services_.Downloads().GetTotalDownloadProgress() : 1.0f;
}

}  // namespace game
