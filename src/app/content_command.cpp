#include "app/content_command.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <any>
#include <cstdio>
#include <iomanip>
#include <ostream>

#include "content/download_manager.h"
#include "content/pyx_bundle_manager.h"
#include "content/resource_manager.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/http_client.h"
#include "engine/resources.h"
#include "profile/save_load.h"
#include "profile/settings.h"
#include "track/environment_set_manager.h"

namespace {

// The object that asks, as a menu screen would: it keeps what the managers report.
class CommandRequester : public engine::Component {
 public:
  void Awake() override {
    RegisterMethod("OnPYXRequestAssetListDone", [this](const std::any&) { listDone = true; });
    RegisterMethod("OnProgressUpdate", [this](const std::any& value) {
      progress = std::any_cast<float>(value);
      if (onProgress) onProgress(progress);
    });
    RegisterMethod("OnEnvDownloadCheckDone", [this](const std::any& value) {
      finished = true;
      success = std::any_cast<bool>(value);
    });
  }
  bool listDone = false;
  bool finished = false;
  bool success = false;
  float progress = 0.0f;
  std::function<void(float)> onProgress;
};

std::string TrimmedResource(std::string_view path, std::string fallback) {
  auto text = engine::Resources::Shared().LoadText(path);
  if (!text) return fallback;
  const auto first = text->find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return fallback;
  return text->substr(first, text->find_last_not_of(" \t\r\n") - first + 1);
}

ContentConfig ConfigFromSettings() {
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
  return config;
}

// The table is signed like the other catalogues; one that fails its check is ignored.
void LoadCompatibilityTable(AssetBundleCompatibilityManager& table) {
  const auto text = engine::Resources::Shared().LoadText(AssetBundleCompatibilityManager::kResourcePath);
  const auto envelope = text ? engine::ParseJson(*text) : std::nullopt;
  if (envelope && SaveLoad::Load(*envelope)) table.Load((*envelope)["data"]);
}

std::vector<DownloadableLocation> EnvironmentLocations() {
  std::vector<DownloadableLocation> locations;
  int id = 0;
  for (const auto& entry : EnvironmentSetManager::SharedInstance().BootstrapList()) locations.push_back({id++, entry.AssetBundleName, entry.Embedded});
  return locations;
}

// The content managers of this one command, stepped as frames would step them.
struct ContentSession {
  explicit ContentSession(const ContentConfig& config)
      : resources(config, http, engine::Resources::Shared()),
        assetList(config, http, resources),
        downloads(resources, assetList) {
    LoadCompatibilityTable(resources.compatibility());
    requester = &engine::Engine::Shared().scene().CreateObject("content-command").AddComponent<CommandRequester>();
  }
  void Frame() {
    resources.Update();
    assetList.Update();
    downloads.Update(0.05f);
    http.Wait(50);
  }
  bool FetchList() {
    assetList.RequestPYXAssetList(requester->gameObject());
    while (assetList.IsCheckInProgress()) Frame();
    resources.UseAssetList(assetList.pyxAssetBundleData());
    return requester->listDone && assetList.IsReady();
  }

  engine::HttpClient http;
  ResourceManager resources;
  PyxBundleManager assetList;
  DownloadManager downloads;
  CommandRequester* requester = nullptr;
};

void DrawBar(std::ostream& out, float progress) {
  constexpr int kWidth = 40;
  const int filled = static_cast<int>(progress * kWidth);
  out << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] " << std::setw(3)
      << static_cast<int>(progress * 100.0f) << "%" << std::flush;
}

int List(ContentSession& session, std::ostream& out, std::ostream& err) {
  if (!session.FetchList()) {
    err << "ambertrail: the asset server gave no list\n";
    return 1;
  }
  for (const auto& entry : session.assetList.pyxAssetBundleData()->bundleList) {
    out << entry.fileName << " version " << entry.GetAssetVersion() << " size " << entry.size << "\n";
  }
  return 0;
}

int Status(ContentSession& session, std::ostream& out) {
  session.resources.VerifyDownloadedFilesArePresent();
  const auto& tracker = session.resources.downloadedAssetBundles();
  for (const auto& location : EnvironmentLocations()) {
    out << location.bundleName << ": ";
    const auto* info = tracker.FindInfo(location.bundleName);
    if (location.embedded) {
      out << "built in\n";
    } else if (!info || info->version == DownloadedAssetBundleInfo::kFileMissing) {
      out << "not downloaded\n";
    } else {
      out << "version " << info->version << " (newest known " << info->latestVersionNumber << ")\n";
    }
  }
  return 0;
}

int Download(ContentSession& session, std::ostream& out, std::ostream& err) {
  session.assetList.SetBundlesToRefresh([] {
    std::vector<std::string> names;
    for (const auto& location : EnvironmentLocations()) names.push_back(location.bundleName);
    return names;
  }());
  if (!session.FetchList()) {
    err << "ambertrail: the asset server gave no list\n";
    return 1;
  }
  session.downloads.SetLocations(EnvironmentLocations());
  session.assetList.showErrorDialog = [&err](const std::string& key) { err << "ambertrail: download failed (" << key << ")\n"; };
  const bool terminal = ::isatty(::fileno(stdout)) == 1;
  if (terminal) session.requester->onProgress = [&out](float progress) { DrawBar(out, progress); };
  session.downloads.DownloadAllLocations(session.requester->gameObject());
  std::string shown;
  while (!session.requester->finished) {
    if (!terminal && session.downloads.IsDownloading() && shown != session.downloads.LoadingBundleName()) {
      shown = session.downloads.LoadingBundleName();
      out << "downloading " << shown << "\n";
    }
    session.Frame();
  }
  if (terminal) out << "\n";
  out << (session.requester->success ? "every environment is at its newest version\n" : "the download did not finish\n");
  return session.requester->success ? 0 : 1;
}

}  // namespace

CLI::App* ContentCommand::AddCommand(CLI::App& app, std::string& dataDir) {
  CLI::App* command = app.add_subcommand("content", "List, download or show the downloadable environments");
  command->add_option("action", action_, "list, download or status")->required()->check(CLI::IsMember({"list", "download", "status"}));
  command->add_option("--data-dir", dataDir, "Folder for saves, downloads and device settings");
  return command;
}

int ContentCommand::Run(std::ostream& out, std::ostream& err) {
  const ContentConfig config = ConfigFromSettings();
  ContentSession session(config);
  if (action_ == "status") return Status(session, out);
  if (config.pyxServer.empty()) {
    err << "ambertrail: no asset server: set pyx-server (in device-settings.txt of the data folder)\n";
    return 2;
  }
  if (action_ == "list") return List(session, out, err);
  return Download(session, out, err);
}
