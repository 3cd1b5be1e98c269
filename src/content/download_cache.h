#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The versioned download cache for bundles that are opened from memory and never stored in
// the data folder (the language packs, the high-resolution art). One file per address and
// bundle version, "<base>-<digest of the address>-<version>.bundle", written atomically, so a
// download lasts beyond one launch. Storing a version removes the older ones of the address.
class DownloadCache {
 public:
  struct Stored {
    std::int32_t version = -1;
    std::filesystem::path path;
  };

  explicit DownloadCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // "<data folder>/cache".
  static std::filesystem::path FolderIn(const std::filesystem::path& dataFolder) { return dataFolder / "cache"; }
  std::filesystem::path PathFor(const std::string& baseName, const std::string& address, std::int32_t version) const;

  // The cached bytes of (address, version), checked against the size and digest when given
  // (0 and empty: unknown). A copy that fails a check is deleted with one warning.
  std::optional<std::string> Read(const std::string& baseName, const std::string& address, std::int32_t version,
                                  std::uint64_t expectedSize, const std::string& sha256) const;
  // The same checks for a cached file found by Newest.
  std::optional<std::string> ReadFile(const std::filesystem::path& path, std::uint64_t expectedSize,
                                      const std::string& sha256) const;
  // Stores verified bytes; false (with a warning) when the cache cannot be written.
  bool Store(const std::string& baseName, const std::string& address, std::int32_t version, const std::string& bytes) const;
  // The newest cached version of a bundle whatever its address (a launch without a server
  // knows no address); nothing when none is cached.
  std::optional<Stored> Newest(const std::string& baseName) const;
  // Deletes a cached copy that did not open.
  void Discard(const std::filesystem::path& path) const;

 private:
  std::filesystem::path folder_;
};
