#pragma once

#include <string_view>
#include <vector>

#include "content/asset_bundle_compatibility_entry.h"
#include "engine/json.h"

// The built-in compatibility table "QIXGameData/AssetBundleCompatibility": which bundle
// version each application version uses. The game checks the signed envelope around it and
// hands over its "data" array; a missing or failing resource leaves the table empty.
class AssetBundleCompatibilityManager {
 public:
  static constexpr std::string_view kResourcePath = "QIXGameData/AssetBundleCompatibility";

  // Rows that are not objects of three texts are skipped.
  void Load(const engine::Json& data);
  const std::vector<AssetBundleCompatibilityEntry>& Entries() const { return entries_; }
  // The first row whose two keys match exactly; null when none does.
  const AssetBundleCompatibilityEntry* GetAssetBundleCompatibilityEntry(std::string_view clientVersion,
                                                                        std::string_view name) const;

 private:
  std::vector<AssetBundleCompatibilityEntry> entries_;
};
