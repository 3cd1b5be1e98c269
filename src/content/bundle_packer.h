#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Packs a folder of resources into one bundle, the same bytes every time: every regular
// file under the folder becomes an entry under its relative path, and the catalogue lists
// each resource by its file name without extension, in entry order.
class BundlePacker {
 public:
  // Writes <outFolder>/<base>_android_<undotted version>.assetbundle and returns its path.
  static std::optional<std::filesystem::path> Pack(const std::filesystem::path& sourceFolder, const std::string& baseName,
                                                   const std::string& versionToUse, const std::filesystem::path& outFolder,
                                                   std::string* error = nullptr);
};
