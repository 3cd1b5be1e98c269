// Any text as an asset-list reply or a download-record entry: read without a throw, and every
// version read is -1 or in [0, 2^31-1].
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/downloaded_asset_bundle_info.h"
#include "content/pyx_version_result_data.h"
#include "engine/json.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLogs();
  const auto value = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!value) return 0;
  PYXVersionResultData list;
  PYXVersionResultData::ReadReply(*value, list);
  for (const auto& entry : list.bundleList) {
    const auto version = entry.GetAssetVersion();
    FUZZ_CHECK(version >= -1);
    FUZZ_CHECK(list.GetAssetVersion(entry.fileName) >= version);
  }
  if (const auto info = DownloadedAssetBundleInfo::FromJson(*value)) engine::WriteJson(info->ToJson());
  return 0;
}
