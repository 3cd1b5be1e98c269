/*
 * Builds bundle names from one stem of base name, platform and undotted version, so the callers
 * that write a file and those that look for it agree. The packaged name is the stem plus its
 * extension, while the disk path also carries the asset version.
 */
#include "content/asset_bundle_naming.h"

#include <algorithm>

std::string AssetBundleNaming::Undotted(std::string_view version) {
  std::string out(version);
  std::replace(out.begin(), out.end(), '.', '_');
  return out;
}

std::string AssetBundleNaming::GetAssetBundleStem(std::string_view baseName, std::string_view versionToUse) {
  return std::string(baseName) + "_" + std::string(platformLowerCase) + "_" + Undotted(versionToUse);
}

std::string AssetBundleNaming::GetFullAssetBundleName(std::string_view baseName, std::string_view versionToUse) {
  return GetAssetBundleStem(baseName, versionToUse) + ".assetbundle";
}

std::string AssetBundleNaming::GetCatalogEntryName(std::string_view baseName, std::string_view versionToUse) {
  return GetAssetBundleStem(baseName, versionToUse) + "_catalog.txt";
}

std::filesystem::path AssetBundleNaming::GetAssetBundleDiskPath(const std::filesystem::path& folder, std::string_view baseName,
                                                                std::string_view versionToUse, int assetVersion) {
  return folder / (GetAssetBundleStem(baseName, versionToUse) + "_" + std::to_string(assetVersion) + ".assetbundle");
}

// The strict size test demands at least one character between prefix and suffix:
// "darkforest_android_.assetbundle" is refused, "darkforest_android_1.assetbundle" passes. An
// empty base name matches nothing.
bool AssetBundleNaming::IsCopyOf(std::string_view fileName, std::string_view baseName) {
  const std::string prefix = std::string(baseName) + "_" + std::string(platformLowerCase) + "_";
  constexpr std::string_view suffix = ".assetbundle";
  return !baseName.empty() && fileName.size() > prefix.size() + suffix.size() && fileName.starts_with(prefix) &&
         fileName.ends_with(suffix);
}
