/*
 * Answers the screens' questions about downloadable content and runs their requests for the asset
 * list, environment sets, language packs and interface art. Each kind of request keeps one stored
 * callback, which the matching completion handler takes out and calls once. Environment sets and
 * the asset list report through a ContentRequester component in the scene, while language packs
 * report to this object directly. Requests that need a server are refused at once when none is set
 * up.
 */
#include "game/served_content_status.h"

#include "common/kx.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "game/content_requester.h"
#include "game/content_services.h"
#include "localisation/localization.h"
#include "track/environment_set_manager.h"

namespace game {

namespace {

// Hands a one-shot callback its outcome, leaving none behind (a callback may ask again).
void Finish(ContentDeliveryStatus::Done& done, bool succeeded) {
  // The slot is emptied before the call; clearing it afterwards would wipe a callback that a new
  // request had just stored there.
  ContentDeliveryStatus::Done call = std::move(done);
  done = nullptr;
  if (call) call(succeeded);
}

// Stops at the first set that fails the test; with no sets at all the answer is true.
template <typename Test>
bool EverySet(Test test) {
  const EnvironmentSetManager& sets = EnvironmentSetManager::SharedInstance();
  for (const auto& [id, set] : sets.AllDict) {
    if (!test(sets, id)) return false;
  }
  return true;
}

}  // namespace

// The handle yields null once the component is gone, and a new one is then built and wired. Its
// callbacks hold a bare pointer to this object, so this object has to outlive the component.
ContentRequester& ServedContentStatus::Requester() {
  if (ContentRequester* requester = requester_.Get()) return *requester;
  engine::GameObject& object = engine::Engine::Shared().scene().CreateObject("content-delivery");
  engine::Engine::Shared().scene().DontDestroyOnLoad(object);
  ContentRequester& requester = object.AddComponent<ContentRequester>();
  requester.onAssetListDone = [this] { OnAssetListDone(); };
  requester.onEnvironmentsDone = [this](bool success) { OnEnvironmentsDone(success); };
  requester.onArtDone = [this](bool success) { OnArtDone(success); };
  requester_ = &requester;
  return requester;
}

void ServedContentStatus::Update() {
  // A reply the list could not be read from notifies nobody; the asking screen still hears.
  if (listRequested_ && !services_.AssetList().IsCheckInProgress()) {
    // OnAssetListDone clears the same flag, so one request is not answered from both places.
    // Clearing it before Finish keeps the flag of a new request made inside the callback.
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
  // Both are set before the request goes out, because the check below, or an answer arriving
  // during the call, needs to find them.
  listDone_ = std::move(done);
  listRequested_ = true;
  services_.AssetList().RequestPYXAssetList(Requester().gameObject());
  // Nothing was asked of the server (every set built in): the list stays as it is.
  if (!services_.AssetList().IsCheckInProgress()) Update();
}

void ServedContentStatus::OnAssetListDone() {
  // The resource manager takes the new list and set presence is refreshed before the caller hears,
  // so a screen that queries the sets from its callback asks after both steps.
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
  // A language with no pack name has nothing to fetch, so it counts as current.
  return pack.empty() || services_.LanguagePacks().IsStoredAtLatestVersion(pack);
}

namespace {
constexpr const char* kArtBundle = "hiresresources";
constexpr const char* kArtEntries[] = {"ui/icon_atlas_hires.png", "ui/icon_atlas_hires.txt"};
}  // namespace

bool ServedContentStatus::IsHiResArtDownloaded() const {
  // An opened bundle is not enough: the renderer needs the files, so artWritten_ must also say
  // that both were written out.
  return artWritten_ && services_.Resources().IsAssetBundleAvailable(kArtBundle);
}

std::filesystem::path ServedContentStatus::HiResAtlasPicture() const {
  return IsHiResArtDownloaded() ? services_.DataFolder() / kArtFolder / "icon_atlas_hires.png" : std::filesystem::path();
}

std::filesystem::path ServedContentStatus::HiResAtlasIndex() const {
  return IsHiResArtDownloaded() ? services_.DataFolder() / kArtFolder / "icon_atlas_hires.txt" : std::filesystem::path();
}

// The window's renderer reads the atlas from files: they are written once the art is open.
bool ServedContentStatus::WriteOutArt() {
  // Entries lose their folder on the way out: "ui/icon_atlas_hires.png" becomes
  // "icon_atlas_hires.png" under kArtFolder. The first entry that fails ends the work with false.
  // If the picture was written and the index was not, the picture stays on disk but the path
  // getters still return empty paths.
  const auto info = services_.Resources().AssetBundles().find(kArtBundle);
  if (info == services_.Resources().AssetBundles().end() || info->second.assetBundle == nullptr) return false;
  const std::filesystem::path folder = services_.DataFolder() / kArtFolder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const char* entry : kArtEntries) {
    const auto bytes = info->second.assetBundle->Read(entry);
    const std::filesystem::path target = folder / std::filesystem::path(entry).filename();
    if (!bytes || !engine::Files::WriteAtomic(target, *bytes)) {
      KX::WARN("the interface art lacks a readable {0} or it could not be written; the built-in art serves", entry);
      return false;
    }
  }
  return true;
}

void ServedContentStatus::OnArtDone(bool success) {
  // Art that was fetched but could not be written out is reported to the caller as a failure too.
  artWritten_ = success && WriteOutArt();
  if (!success) KX::WARN("the high-resolution interface art was not loaded; the built-in art serves");
  Finish(artDone_, artWritten_);
}

// The callback may run before this returns: at once with false when there is no server, or with
// true when the art is already there. Otherwise it is stored before the fetch starts, so that an
// immediate finish can still reach it.
void ServedContentStatus::StartDownload(Download what, Done done) {
  if (what == Download::HiResArt) {
    if (!services_.Served()) {
      KX::WARN("no asset server is set up: the high-resolution art cannot be fetched; the built-in art serves");
      Finish(done, false);
      return;
    }
    if (IsHiResArtDownloaded()) {
      Finish(done, true);
      return;
    }
    artDone_ = std::move(done);
    services_.Art().CheckLoad(&Requester().gameObject());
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
  // The running batch still owns environmentsDone_, so the new caller is told false directly and
  // the stored callback is left alone.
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
  // Set to full on failure as well: 1.0 is the resting value while no pack is being fetched.
  languageProgress_ = 1.0f;
  // The words read their fonts again, now from the pack when it came.
  if (ready && !Localization::SharedInstance().GetLoadedLanguage().empty()) Localization::SharedInstance().UpdateMainFont();
  Finish(languageDone_, ready);
}

// Dropping the callback is what silences a fetch; only the environment batch is actually stopped.
// Art that arrives after a cancel still goes through OnArtDone and is written out, with nobody
// called.
void ServedContentStatus::CancelDownload(Download what) {
  if (what == Download::HiResArt) {
    artDone_ = nullptr;  // the fetch finishes on its own and is kept
    return;
  }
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
  // The callback is already gone here, so an end reported during the cancel reaches no screen.
  // Presence is refreshed afterwards because OnEnvironmentsDone may not run for a cancelled batch.
  services_.Downloads().CancelDownload();
  services_.RefreshSetPresence();
}

bool ServedContentStatus::IsDownloading(Download what) const {
  if (what == Download::LanguagePack) return !services_.Languages().PackInProgress().empty();
  if (what == Download::HiResArt) return services_.Art().IsLoading();
  return what == Download::Environments && services_.Downloads().IsDownloading();
}

// Language progress is the last value pushed in through OnProgressUpdate, while the other two are
// read from their loaders when asked. An unknown kind reads as finished.
float ServedContentStatus::Progress(Download what) const {
  if (what == Download::LanguagePack) return languageProgress_;
  if (what == Download::HiResArt) return services_.Art().GetProgress();
  return what == Download::Environments ? services_.Downloads().GetTotalDownloadProgress() : 1.0f;
}

}  // namespace game
