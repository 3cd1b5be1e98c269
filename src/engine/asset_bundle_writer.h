#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace engine {

// Writes a bundle archive that is the same, byte for byte, every time it is given the same
// entries: entries in name order, one fixed timestamp, fixed permissions and compression.
// Used by the bundle packer and by tests that need a bundle.
class AssetBundleWriter {
 public:
  using Entries = std::map<std::string, std::string>;  // entry name -> bytes, kept in name order

  // Writes through a temporary file beside `file`, renamed into place when whole. Refuses
  // entry names that BundleEntryName does not call safe.
  // An archive holds at least one entry.
  static bool Write(const std::filesystem::path& file, const Entries& entries, std::string* error = nullptr);
};

}  // namespace engine
