/*
 * Carries out one of three content actions on a ContentSession, which owns the services and the
 * object that receives their callbacks. Nothing here runs in the background: the code asks for
 * something, then calls Frame in a loop until a state or flag changes. List and Download both
 * begin with FetchList and go on only if it succeeds. Status reads local records alone, so Run
 * dispatches it before testing that a server is configured.
 */
#include "app/content_command.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <functional>
#include <cstdio>
#include <iomanip>
#include <ostream>

#include "content/download_manager.h"
#include "content/pyx_bundle_manager.h"
#include "content/resource_manager.h"
#include "engine/engine.h"
#include "engine/http_client.h"
#include "game/content_requester.h"
#include "game/content_services.h"
#include "localisation/localization.h"

namespace {

// The object that asks, as a menu screen would: it keeps what the managers report.
struct CommandRequester {
  // The callbacks capture this, so the struct has to stay at the address where it was built; a
  // copy would leave them writing to the old one. ContentSession therefore constructs it in place
  // as a member.
  explicit CommandRequester(game::ContentRequester& requester) {
    requester.onAssetListDone = [this] { listDone = true; };
    requester.onProgress = [this](float value) {
      progress = value;
      if (onProgress) onProgress(progress);
    };
    requester.onEnvironmentsDone = [this](bool value) {
      finished = true;
      success = value;
    };
    object = &requester.gameObject();
  }
  engine::GameObject* object = nullptr;
  bool listDone = false;
  bool finished = false;
  bool success = false;
  float progress = 0.0f;
  std::function<void(float)> onProgress;
};

std::vector<DownloadableLocation> EnvironmentLocations() { return game::ContentServices::EnvironmentLocations(); }

// The game's content delivery for this one command, stepped as frames would step it.
struct ContentSession {
  explicit ContentSession(const ContentConfig& config)
      : services(config),
        assetList(services.AssetList()),
        downloads(services.Downloads()),
        resources(services.Resources()),
        requester(engine::Engine::Shared().scene().CreateObject("content-command").AddComponent<game::ContentRequester>()) {
    services.Start();
  }
  void Frame() {
    // The loops in FetchList and Download depend on this call: it is the only place the session
    // steps its services once they have started.
    services.Frame(0.05f);
    services.Http().Wait(50);
  }
  bool FetchList() {
    // Returns true only when the requester was told the list is done and the list itself is ready.
    // Callers test this before they dereference the bundle data.
    assetList.RequestPYXAssetList(*requester.object);
    while (assetList.IsCheckInProgress()) Frame();
    resources.UseAssetList(assetList.pyxAssetBundleData());
    return requester.listDone && assetList.IsReady();
  }

  // Members are initialised in the order they are declared, and the three references below are
  // taken from this object, so it has to stay first.
  game::ContentServices services;
  PyxBundleManager& assetList;
  DownloadManager& downloads;
  ResourceManager& resources;
  CommandRequester requester;
};

void DrawBar(std::ostream& out, float progress) {
  constexpr int kWidth = 40;
  // Half progress fills 20 of the 40 cells, and the leading carriage return makes each bar
  // overwrite the last. Progress is expected to lie between 0 and 1, because either string length
  // would otherwise go negative.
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
    // The pointer is null for a bundle the tracker has no record of. A record marked kFileMissing
    // is reported the same way, while an embedded set is built in whatever the tracker says.
    const auto* info = tracker.FindInfo(location.bundleName);
    if (location.embedded) {
      out << "built in\n";
    } else if (!info || info->version == DownloadedAssetBundleInfo::kFileMissing) {
      out << "not downloaded\n";
    } else {
      out << "version " << info->version << " (newest known " << info->latestVersionNumber << ")\n";
    }
  }
  // The language packs and the interface art are opened from the asset server in the launch
  // that needs them, never stored.
  for (const char* language : {"Chinese_Traditional", "Chinese_Simplified", "Korean", "Russian"}) {
    out << Localization::GetAssetBundleName(language) << ": language pack for " << language
        << ", fetched when the device language needs it (the built-in fonts serve otherwise)\n";
  }
  out << "hiresresources: high-resolution interface art, fetched when a tall screen needs it (the built-in art serves "
         "otherwise)\n";
  return 0;
}

int Download(ContentSession& session, std::ostream& out, std::ostream& err) {
  // The lambda is called on the spot to build the name list, which is handed over before FetchList
  // sends its request.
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
  // The test looks at the process's stdout, not at the stream passed in, so it fits only while out
  // writes to stdout, as it does when main passes std::cout.
  const bool terminal = ::isatty(::fileno(stdout)) == 1;
  if (terminal) session.requester.onProgress = [&out](float progress) { DrawBar(out, progress); };
  session.downloads.DownloadAllLocations(*session.requester.object);
  std::string shown;
  while (!session.requester.finished) {
    // Without a terminal, one line is printed whenever the bundle name changes; shown keeps the
    // last name so that it is not repeated every frame.
    if (!terminal && session.downloads.IsDownloading() && shown != session.downloads.LoadingBundleName()) {
      shown = session.downloads.LoadingBundleName();
      out << "downloading " << shown << "\n";
    }
    session.Frame();
  }
  // The bar leaves the cursor on its own line, so the closing message needs a line break first.
  if (terminal) out << "\n";
  out << (session.requester.success ? "every environment is at its newest version\n" : "the download did not finish\n");
  return session.requester.success ? 0 : 1;
}

}  // namespace

CLI::App* ContentCommand::AddCommand(CLI::App& app, std::string& dataDir) {
  CLI::App* command = app.add_subcommand("content", "List, download or show the downloadable environments");
  command->add_option("action", action_, "list, download or status")->required()->check(CLI::IsMember({"list", "download", "status"}));
  command->add_option("--data-dir", dataDir, "Folder for saves, downloads and device settings");
  return command;
}

int ContentCommand::Run(std::ostream& out, std::ostream& err) {
  const ContentConfig config = game::ContentServices::ConfigFromSettings();
  ContentSession session(config);
  if (action_ == "status") return Status(session, out);
  if (config.pyxServer.empty()) {
    err << "ambertrail: no asset server: set pyx-server (in device-settings.txt of the data folder)\n";
    return 2;
  }
  if (action_ == "list") return List(session, out, err);
  return Download(session, out, err);
}
