/*
 * Converts one line of the download record to and from JSON, so that DownloadedAssetBundleTracker
 * can write it out and read it back.
 */
#include "content/downloaded_asset_bundle_info.h"

#include "common/json_tools.h"

std::optional<DownloadedAssetBundleInfo> DownloadedAssetBundleInfo::FromJson(const engine::Json& value) {
  if (!value.is_object()) return std::nullopt;
  DownloadedAssetBundleInfo info;
  // A name of another type is skipped like an absent one; the record is still returned, with an
  // empty name.
  if (const auto* name = JSONTools::Member(value, "name"); name && name->is_string()) info.name = name->get<std::string>();
  if (JSONTools::Member(value, "version")) info.version = JSONTools::ReadInt(value, "version");
  if (JSONTools::Member(value, "latestVersionNumber")) info.latestVersionNumber = JSONTools::ReadInt(value, "latestVersionNumber");
  return info;
}

engine::Json DownloadedAssetBundleInfo::ToJson() const {
  engine::Json out = engine::Json::object();
  out["name"] = name;
  out["version"] = version;
  out["latestVersionNumber"] = latestVersionNumber;
  return out;
}
