#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Everything one fetch of one bundle needs to know, settled before it starts.
struct AssetBundleFetch {
  std::string baseName;
  std::string versionToUse;  // application version the bundle is built for, "1.2.3"
  std::int32_t assetBundleVersion = -1;
  bool isEmbedded = false;
  bool isCompressed = false;  // opened from memory, kept in the download cache, never in the data folder
  std::string url;            // the full download address
  std::uint64_t expectedSize = 0;  // from the asset list; 0 when unknown
  std::string sha256;              // from the asset list; required for a download
  std::filesystem::path dataFolder;
  std::filesystem::path packagedFolder;
  // A cached copy found by bundle name (a launch that knows no address yet); empty: the
  // cache is asked by address and version.
  std::filesystem::path cachedCopy;  // where bundles shipped with the game lie
  std::uint64_t maxDownloadBytes = 256u * 1024u * 1024u;
  double connectTimeoutSeconds = 15.0;
  double totalTimeoutSeconds = 600.0;
};
