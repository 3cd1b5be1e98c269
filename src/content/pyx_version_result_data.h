#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/pyx_bundle_data.h"
#include "engine/json.h"

// How an asset-list reply was taken.
enum class AssetListReply {
  Replaced,         // a list with at least one entry: it replaces the one held
  KeptPrevious,     // "result" is not an object, or "data" is empty: the held list stays
  DecodingFailure,  // no "result", or a "result" without an array "data"
};

// The asset list: the newest asset version of each bundle file on the server.
struct PYXVersionResultData {
  std::vector<PYXBundleData> bundleList;

  // Reads {"result": {"data": [...]}} into `list` when the reply carries entries.
  static AssetListReply ReadReply(const engine::Json& reply, PYXVersionResultData& list);

  // The entry with the highest asset version among those named `fullBundleFileName`
  // (the first on ties); nothing when none matches.
  const PYXBundleData* FindNewest(std::string_view fullBundleFileName) const;
  // Its asset version, or -1.
  std::int32_t GetAssetVersion(std::string_view fullBundleFileName) const;
  // Its direct address, or empty.
  std::string GetCdnUrl(std::string_view fullBundleFileName) const;
};
