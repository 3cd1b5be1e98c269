#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// How bundles are named on the asset server and on disk. A bundle is known by its base
// name ("darkforest"); the version to use is an application version ("1.2.3"), written
// undotted in names ("1_2_3"); the asset version is the server's number of the build of
// that bundle.
class AssetBundleNaming {
 public:
  static constexpr std::string_view platformLowerCase = "android";
  static constexpr std::string_view deviceModel = "android";

  // "1.2.3" -> "1_2_3".
  static std::string Undotted(std::string_view version);
  // darkforest_android_1_2_3.assetbundle
  static std::string GetFullAssetBundleName(std::string_view baseName, std::string_view versionToUse);
  // darkforest_android_1_2_3: the name without ".assetbundle"
  static std::string GetAssetBundleStem(std::string_view baseName, std::string_view versionToUse);
  // darkforest_android_1_2_3_catalog.txt, the catalogue entry inside the bundle.
  static std::string GetCatalogEntryName(std::string_view baseName, std::string_view versionToUse);
  // <folder>/darkforest_android_1_2_3_5.assetbundle
  static std::filesystem::path GetAssetBundleDiskPath(const std::filesystem::path& folder, std::string_view baseName,
                                                      std::string_view versionToUse, int assetVersion);
  // Whether a file name is some copy of this bundle: "<base>_android_*.assetbundle".
  static bool IsCopyOf(std::string_view fileName, std::string_view baseName);
};
