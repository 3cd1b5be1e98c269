#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// The settings and facts content delivery runs on, read once by the game from its
// settings store and built-in resources and handed down (this layer reads no settings).
struct ContentConfig {
  std::filesystem::path dataFolder;       // where downloads and the download record live
  std::filesystem::path packagedFolder;   // bundles shipped with the game
  std::string applicationVersion = "0.0.0";  // the trimmed built-in "version" text
  int buildNumber = 0;                    // the built-in "build_number"
  std::string pyxServer;                  // "pyx-server": the asset server's base address
  std::string pyxAppId = "kxqix";         // "pyx-app-id"
  std::string altBundleUrl;               // "alt-bundle-url"
  bool usePyxServer = true;               // "use-pyx-server"
  bool embedAllEnvsets = false;           // "embed-all-envsets"
  bool skipBundleCheckIfEmbedAll = true;  // "skip-bundle-check-if-embed-all"
  bool consoleEnabled = false;            // "console-enabled"
  std::uint64_t maxDownloadBytes = 256u * 1024u * 1024u;
  std::uint64_t maxAssetListBytes = 1024u * 1024u;

  // Whether downloads have an address at all: the asset server, or the alternative folder.
  bool HasServer() const { return usePyxServer ? !pyxServer.empty() : !altBundleUrl.empty(); }
  // "<pyx-server>/pyx/api/assetlist/<pyx-app-id>"
  std::string AssetListUrl() const { return pyxServer + "/pyx/api/assetlist/" + pyxAppId; }
};
