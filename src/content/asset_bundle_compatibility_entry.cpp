/*
 * Turns one JSON row into an entry, all or nothing: a missing key, a value that is not a string or
 * a row that is not an object gives nullopt, while an empty string counts as present.
 */
#include "content/asset_bundle_compatibility_entry.h"

#include "common/json_tools.h"

namespace {

std::optional<std::string> Text(const engine::Json& object, std::string_view key) {
  const auto* value = JSONTools::Member(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

}  // namespace

std::optional<AssetBundleCompatibilityEntry> AssetBundleCompatibilityEntry::FromJson(const engine::Json& value) {
  auto client = Text(value, "ClientVersion");
  auto name = Text(value, "AssetBundleName");
  auto use = Text(value, "VersionToUse");
  if (!client || !name || !use) return std::nullopt;
  return AssetBundleCompatibilityEntry{std::move(*client), std::move(*name), std::move(*use)};
}
