#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/json.h"

// One entry of the asset server's list: the newest build of one bundle file.
struct PYXBundleData {
  std::string fileName;      // a full bundle file name, darkforest_android_1_2_3.assetbundle
  std::string assetVersion;  // a number in text form
  std::string status;
  std::string url;           // a direct download address; may be empty
  std::uint64_t size = 0;    // bytes of the file; 0 when the list does not say
  std::string sha256;        // 64 lowercase hexadecimal digits; empty when the list does not say

  // Keys that are absent or of another type keep the defaults; unknown keys are ignored.
  static PYXBundleData FromJson(const engine::Json& value);
  // `assetVersion` read as a real number and truncated toward zero; -1 unless it is a
  // finite number in [0, 2^31-1] (and nothing else but surrounding blanks).
  std::int32_t GetAssetVersion() const;
  bool HasValidDigest() const;
};
