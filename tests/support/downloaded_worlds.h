#pragma once

#include <filesystem>
#include <string>

#include "engine/files.h"
#include "engine/resources.h"
#include "game/packaged_bundles.h"

// The environment bundles the build makes (not built into the game), for tests that need
// every world.
namespace downloaded_worlds {

inline std::string Undotted(std::string version) {
  for (char& c : version) c = c == '.' ? '_' : c;
  return version;
}

// As "ambertrail content download" leaves a data folder: each bundle stored under its disk
// name at asset version 1, and the download record naming it.
inline bool StoreIn(const std::filesystem::path& dataFolder) {
  std::string list;
  for (const char* base : {"ambertrail", "corvale"}) {
    const std::string built = std::string(base) + "_android_" + Undotted(AMBERTRAIL_VERSION);
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    std::filesystem::copy_file(std::filesystem::path(AMBERTRAIL_BUNDLES_DIR) / (built + ".assetbundle"),
                               dataFolder / (built + "_1.assetbundle"), std::filesystem::copy_options::overwrite_existing, error);
    if (error) return false;
    list += std::string(list.empty() ? "" : ",") + R"("{\"name\":\")" + base + R"(\",\"version\":1,\"latestVersionNumber\":1}")";
  }
  return engine::Files::WriteAtomic(dataFolder / "DownloadedAssetBundles", "{\"DownloadedList\":[" + list + "]}");
}

// The built bundles mounted behind the built-in resources and counted as present, as the
// developer tools see them.
inline int Mount() { return game::PackagedBundles::Mount(AMBERTRAIL_BUNDLES_DIR); }

// The built bundles mounted by `Mount` taken down again (mounts outlive a test otherwise).
inline void Unmount() {
  for (const char* base : {"ambertrail", "corvale"}) {
    engine::Resources::Shared().Unmount(std::string(base) + "_android_" + Undotted(AMBERTRAIL_VERSION));
  }
}

}  // namespace downloaded_worlds
