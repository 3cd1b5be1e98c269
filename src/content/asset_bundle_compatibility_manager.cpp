/*
 * Rebuilds the table from a JSON array and answers lookups by scanning it in row order.
 */
#include "content/asset_bundle_compatibility_manager.h"

#include "common/kx.h"

void AssetBundleCompatibilityManager::Load(const engine::Json& data) {
  // Cleared before the type check, so data that is not an array drops the old rows too.
  entries_.clear();
  if (!data.is_array()) return;
  for (const auto& row : data) {
    if (auto entry = AssetBundleCompatibilityEntry::FromJson(row)) {
      entries_.push_back(std::move(*entry));
    } else {
      KX::WARN("AssetBundleCompatibility: skipped a row that is not three texts");
    }
  }
}

// The result points into `entries_`, so it must not be kept across another Load.
const AssetBundleCompatibilityEntry* AssetBundleCompatibilityManager::GetAssetBundleCompatibilityEntry(
    std::string_view clientVersion, std::string_view name) const {
  for (const auto& entry : entries_) {
    if (entry.clientVersion == clientVersion && entry.assetBundleName == name) return &entry;
  }
  return nullptr;
}
