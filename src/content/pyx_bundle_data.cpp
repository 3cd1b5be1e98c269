/*
 * Turns one entry of the asset server's list into a PYXBundleData and interprets its text fields.
 * FromJson copies them without judging the content; a bad version or digest shows up later, as -1
 * from GetAssetVersion or false from HasValidDigest.
 */
#include "content/pyx_bundle_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "common/json_tools.h"

namespace {

void ReadString(const engine::Json& object, std::string_view key, std::string& field) {
  if (const auto* value = JSONTools::Member(object, key); value && value->is_string()) field = value->get<std::string>();
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

PYXBundleData PYXBundleData::FromJson(const engine::Json& value) {
  PYXBundleData data;
  if (!value.is_object()) return data;
  ReadString(value, "fileName", data.fileName);
  ReadString(value, "assetVersion", data.assetVersion);
  ReadString(value, "status", data.status);
  ReadString(value, "url", data.url);
  ReadString(value, "sha256", data.sha256);
  // A negative or fractional size is not an unsigned number and leaves 0, which means unknown.
  if (const auto* size = JSONTools::Member(value, "size"); size && size->is_number_unsigned()) data.size = size->get<std::uint64_t>();
  return data;
}

std::int32_t PYXBundleData::GetAssetVersion() const {
  // std::from_chars accepts no leading blanks, so they are cut off first.
  const std::string_view text = Trimmed(assetVersion);
  double parsed = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The number must fill the whole text: "7" gives 7, "7b" gives -1.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return -1;
  // The range is checked before the cast, because converting a double that does not fit is
  // undefined; 12.9 passes and becomes 12.
  if (!std::isfinite(parsed) || parsed < 0.0 || parsed >= 2147483648.0) return -1;
  return static_cast<std::int32_t>(std::trunc(parsed));
}

bool PYXBundleData::HasValidDigest() const {
  return sha256.size() == 64 &&
         std::all_of(sha256.begin(), sha256.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
