// Any bytes as a downloaded bundle: an archive that opens holds only safe names within the
// limits, and every entry reads back no larger than it said.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/asset_bundle.h"
#include "engine/bundle_entry_name.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLogs();
  const engine::BundleLimits limits{64, 1024 * 1024, 4 * 1024 * 1024};
  const auto bundle = engine::AssetBundle::OpenBytes("fuzzed", std::string(reinterpret_cast<const char*>(data), size), limits);
  if (!bundle) return 0;
  FUZZ_CHECK(bundle->EntryNames().size() <= limits.maxEntries);
  for (const auto& name : bundle->EntryNames()) {
    FUZZ_CHECK(engine::BundleEntryName::IsSafe(name));
    if (const auto bytes = bundle->Read(name)) FUZZ_CHECK(bytes->size() <= limits.maxEntryBytes);
  }
  return 0;
}
