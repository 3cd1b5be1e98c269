#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/json.h"

// One line of the download record: which version of a bundle is on disk and the newest
// version known to exist.
struct DownloadedAssetBundleInfo {
  // In `version`: the file is no longer on disk.
  static constexpr std::int32_t kFileMissing = std::numeric_limits<std::int32_t>::min();

  std::string name;
  std::int32_t version = -1;
  std::int32_t latestVersionNumber = -1;

  // Absent keys keep their defaults; nothing when the value is not an object.
  static std::optional<DownloadedAssetBundleInfo> FromJson(const engine::Json& value);
  engine::Json ToJson() const;
};
