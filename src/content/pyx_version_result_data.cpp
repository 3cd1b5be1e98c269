/*
 * Checks the shape of an asset-list reply, stores its entries, and answers lookups by full bundle
 * file name. GetAssetVersion and GetCdnUrl both go through FindNewest, so they describe the same
 * entry.
 */
#include "content/pyx_version_result_data.h"

#include "common/json_tools.h"

AssetListReply PYXVersionResultData::ReadReply(const engine::Json& reply, PYXVersionResultData& list) {
  const engine::Json* result = JSONTools::Member(reply, "result");
  if (!result) return AssetListReply::DecodingFailure;
  if (!result->is_object()) return AssetListReply::KeptPrevious;
  const engine::Json* data = JSONTools::Member(*result, "data");
  if (!data || !data->is_array()) return AssetListReply::DecodingFailure;
  if (data->empty()) return AssetListReply::KeptPrevious;
  // The list is cleared only after the shape checks have passed, so the other outcomes leave the
  // caller's list untouched.
  list.bundleList.clear();
  for (const auto& element : *data) list.bundleList.push_back(PYXBundleData::FromJson(element));
  return AssetListReply::Replaced;
}

const PYXBundleData* PYXVersionResultData::FindNewest(std::string_view fullBundleFileName) const {
  const PYXBundleData* best = nullptr;
  for (const auto& entry : bundleList) {
    if (entry.fileName != fullBundleFileName) continue;
    // Only a strictly higher version replaces the candidate: with 3, 5, 5 the first 5 is returned.
    if (!best || entry.GetAssetVersion() > best->GetAssetVersion()) best = &entry;
  }
  return best;
}

std::int32_t PYXVersionResultData::GetAssetVersion(std::string_view fullBundleFileName) const {
  const auto* entry = FindNewest(fullBundleFileName);
  // The result -1 covers both a missing entry and an entry whose version text is unreadable.
  return entry ? entry->GetAssetVersion() : -1;
}

std::string PYXVersionResultData::GetCdnUrl(std::string_view fullBundleFileName) const {
  const auto* entry = FindNewest(fullBundleFileName);
  return entry ? entry->url : std::string();
}
