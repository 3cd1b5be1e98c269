// Any bytes as the download record file "DownloadedAssetBundles": the reader never throws;
// a record it cannot read is kept aside and the game starts empty; a record it read is saved
// and read back the same, and every version it holds is a 32-bit whole number.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "content/downloaded_asset_bundle_tracker.h"
#include "engine/files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLogs();
  static const std::filesystem::path folder = fuzz::ScratchFolder("download_record");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  DownloadedAssetBundleTracker tracker(folder);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(engine::Files::WriteAtomic(tracker.FilePath(), bytes));
  tracker.Load();
  if (tracker.DownloadedList().empty()) return 0;
  FUZZ_CHECK(tracker.Save());
  DownloadedAssetBundleTracker again(folder);
  again.Load();
  FUZZ_CHECK(again.DownloadedList().size() == tracker.DownloadedList().size());
  for (std::size_t i = 0; i < tracker.DownloadedList().size(); ++i) {
    const auto& a = tracker.DownloadedList()[i];
    const auto& b = again.DownloadedList()[i];
    FUZZ_CHECK(a.name == b.name && a.version == b.version && a.latestVersionNumber == b.latestVersionNumber);
  }
  return 0;
}
