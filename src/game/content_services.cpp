#include "game/content_services.h"

#include <cstdlib>

#include "common/kx.h"
#include "content/asset_bundle_loader.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "localisation/localization.h"
#include "profile/save_load.h"
#include "profile/settings.h"
#include "track/environment_set_manager.h"

namespace game {

namespace {

std::string TrimmedResource(std::string_view path, std::string fallback) {
  auto text = engine::Resources::Shared().LoadText(path);
  if (!text) return fallback;
  const auto first = text->find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return fallback;
  return text->substr(first, text->find_last_not_of(" \t\r\n") - first + 1);
}

// Every language pack the game knows, so the end of the services closes them all.
constexpr const char* kLanguagePacks[] = {"localchinesetraditional", "localchinesesimplified", "localkorean", "localrussian"};
constexpr const char* kArtBundle = "hiresresources";

}  // namespace

ContentConfig ContentServices::ConfigFromSettings() {
  ContentConfig config;
  config.dataFolder = engine::DataFolder::Path();
  config.packagedFolder = engine::Resources::DefaultFolder() / "bundles";
  config.applicationVersion = TrimmedResource("version", AMBERTRAIL_VERSION);
  config.buildNumber = std::atoi(TrimmedResource("build_number", "0").c_str());
  config.pyxServer = Settings::GetString("pyx-server", "");
  config.pyxAppId = Settings::GetString("pyx-app-id", "kxqix");
  config.altBundleUrl = Settings::GetString("alt-bundle-url", "");
  config.usePyxServer = Settings::GetBool("use-pyx-server", true);
  config.embedAllEnvsets = Settings::GetBool("embed-all-envsets", false);
  config.skipBundleCheckIfEmbedAll = Settings::GetBool("skip-bundle-check-if-embed-all", true);
  config.consoleEnabled = Settings::GetBool("console-enabled", false);
  return config;
}

std::vector<DownloadableLocation> ContentServices::EnvironmentLocations() {
  const EnvironmentSetManager& sets = EnvironmentSetManager::SharedInstance();
  std::vector<DownloadableLocation> locations;
  for (const auto& [id, entry] : sets.bootstrapDict) {
    const EnvironmentSetBootstrapData& data = sets.BootstrapList()[entry];
    locations.push_back({id, data.AssetBundleName, sets.IsEmbedded(id)});
  }
  return locations;
}

ContentServices::ContentServices(ContentConfig config)
    : resources_(config, http_, engine::Resources::Shared()),
      assetList_(config, http_, resources_),
      downloads_(resources_, assetList_),
      packs_(resources_, resources_.Config().HasServer(), config.dataFolder),
      languages_(Localization::SharedInstance()),
      art_(resources_, "hiresresources", SingleBundleDownloadManager::kUiCompletion),
      status_(*this),
      served_(resources_.Config().HasServer()) {
  downloads_.afterBatchCompleted = [this] { RefreshSetPresence(); };
  downloadedToken_ = resources_.onAssetBundleLoadSuccess.Subscribe([this](const std::string& name, std::int32_t, bool downloadOnly) {
    if (!downloadOnly) return;
    for (const auto& location : EnvironmentLocations()) {
      if (location.bundleName == name) presenceStale_ = true;
    }
  });
}

ContentServices::~ContentServices() {
  engine::Engine::Shared().RemoveFrameHook(hook_);
  resources_.onAssetBundleLoadSuccess.Unsubscribe(downloadedToken_);
  if (!started_) return;
  // A pack still coming tells no screen of its end.
  status_.CancelDownload(ContentDeliveryStatus::Download::LanguagePack);
  status_.CancelDownload(ContentDeliveryStatus::Download::HiResArt);
  // The words go back to the built-in fonts before the packs they were read from go away.
  languages_.UsePackStore(nullptr);
  if (!Localization::SharedInstance().GetLoadedLanguage().empty()) Localization::SharedInstance().UpdateMainFont();
  downloads_.CancelDownload();
  for (const char* pack : kLanguagePacks) resources_.UnloadAssetBundle(pack);
  resources_.UnloadAssetBundle(kArtBundle);
  for (const auto& location : EnvironmentLocations()) resources_.UnloadAssetBundle(location.bundleName);
  // The set manager outlives this service: it goes back to the sets built into the game.
  EnvironmentSetManager::SharedInstance().SetPresence(BuiltInSetPresence::Shared());
}

void ContentServices::Start() {
  if (started_) return;
  started_ = true;
  LoadCompatibilityTable();
  languages_.UsePackStore(&packs_);
  std::vector<std::string> refreshed;
  for (const auto& location : EnvironmentLocations()) refreshed.push_back(location.bundleName);
  assetList_.SetBundlesToRefresh(std::move(refreshed));
  RefreshSetPresence();
  OpenCachedBundles();
  KX::LOG("content: {0} of {1} environment sets present", EnvironmentSetManager::SharedInstance().LocallyAvailableCount(),
          EnvironmentSetManager::SharedInstance().AllDict.size());
  hook_ = engine::Engine::Shared().AddFrameHook(engine::Engine::FramePhase::Update,
                                                [this] { Frame(engine::Engine::Shared().time().unscaledDeltaTime()); });
}

void ContentServices::Frame(float deltaTime) {
  if (presenceStale_) {
    presenceStale_ = false;
    RefreshSetPresence();
    KX::LOG("content: {0} of {1} environment sets present", EnvironmentSetManager::SharedInstance().LocallyAvailableCount(),
            EnvironmentSetManager::SharedInstance().AllDict.size());
  }
  resources_.Update();
  assetList_.Update();
  downloads_.Update(deltaTime);
  packs_.Frame();
  status_.Update();
}

// The table is signed like the other catalogues; one that fails its check is ignored.
void ContentServices::LoadCompatibilityTable() {
  const auto text = engine::Resources::Shared().LoadText(AssetBundleCompatibilityManager::kResourcePath);
  const auto envelope = text ? engine::ParseJson(*text) : std::nullopt;
  if (envelope && SaveLoad::Load(*envelope)) resources_.compatibility().Load((*envelope)["data"]);
}

void ContentServices::RefreshSetPresence() {
  resources_.VerifyDownloadedFilesArePresent();
  MountStoredBundles();
  // A stored file that did not open was deleted by its loader (and is being fetched again).
  resources_.VerifyDownloadedFilesArePresent();
  EnvironmentSetManager& sets = EnvironmentSetManager::SharedInstance();
  for (const auto& location : EnvironmentLocations()) {
    if (!location.embedded) sets.SetLatestVersion(location.setId, resources_.downloadedAssetBundles().GetLatestVersionNumber(location.bundleName));
  }
  sets.SetPresence(*this);
}

// A stored bundle opens from the data folder without the network, within a few steps; one
// that does not open is deleted by its loader and fetched again in the frames that follow.
void ContentServices::MountStoredBundles() {
  constexpr int kStepsToOpenAStoredFile = 4;
  for (const auto& location : EnvironmentLocations()) {
    const DownloadedAssetBundleInfo* info = StoredInfo(location.bundleName);
    if (location.embedded || info == nullptr || resources_.IsAssetBundleAvailable(location.bundleName) ||
        resources_.IsFetching(location.bundleName) || downloads_.LoadingBundleName() == location.bundleName) {
      continue;
    }
    // Only this loader is stepped: this may run inside another fetch's callback.
    const std::shared_ptr<AssetBundleLoader> loader = resources_.LoadAssetBundle(location.bundleName, false, info->version, false);
    for (int step = 0; loader && !loader->finished() && step < kStepsToOpenAStoredFile; ++step) loader->Update();
    if (resources_.IsAssetBundleAvailable(location.bundleName)) KX::LOG("content: {0} mounted", location.bundleName);
  }
}

// A pack or the art downloaded at an earlier launch counts as present at once: the player is
// not asked again, and the words and the atlas take it up before the first frame.
void ContentServices::OpenCachedBundles() {
  constexpr int kStepsToOpenACachedFile = 4;
  std::vector<std::string> names(std::begin(kLanguagePacks), std::end(kLanguagePacks));
  names.emplace_back(kArtBundle);
  bool packOpened = false;
  for (const std::string& name : names) {
    const std::shared_ptr<AssetBundleLoader> loader = resources_.OpenCachedAssetBundle(name);
    for (int step = 0; loader && !loader->finished() && step < kStepsToOpenACachedFile; ++step) loader->Update();
    if (!loader || !resources_.IsAssetBundleAvailable(name)) continue;
    KX::LOG("content: {0} opened from the download cache", name);
    if (name == kArtBundle) {
      status_.TakeUpOpenedArt();
    } else {
      packOpened = true;
    }
  }
  if (packOpened && !Localization::SharedInstance().GetLoadedLanguage().empty()) Localization::SharedInstance().UpdateMainFont();
}

const DownloadedAssetBundleInfo* ContentServices::StoredInfo(const std::string& bundleName) const {
  const DownloadedAssetBundleInfo* info = resources_.downloadedAssetBundles().FindInfo(bundleName);
  return info != nullptr && info->version != DownloadedAssetBundleInfo::kFileMissing ? info : nullptr;
}

bool ContentServices::IsSetPresent(const EnvironmentSetBootstrapData& entry) const {
  return StoredInfo(entry.AssetBundleName) != nullptr &&
         resources_.downloadedAssetBundles().IsAssetBundleDownloadedLastestVersion(entry.AssetBundleName);
}

int ContentServices::PresentVersion(const EnvironmentSetBootstrapData& entry) const {
  const DownloadedAssetBundleInfo* info = StoredInfo(entry.AssetBundleName);
  return info != nullptr ? info->version : 0;
}

}  // namespace game
