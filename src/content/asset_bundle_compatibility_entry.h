#pragma once

#include <optional>
#include <string>

#include "engine/json.h"

// One row of the compatibility table: which bundle version an application version uses.
struct AssetBundleCompatibilityEntry {
  std::string clientVersion;
  std::string assetBundleName;
  std::string assetBundleVersionToUse;

  // From {"ClientVersion", "AssetBundleName", "VersionToUse"}, all texts; nothing otherwise.
  static std::optional<AssetBundleCompatibilityEntry> FromJson(const engine::Json& value);
};
