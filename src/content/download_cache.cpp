/*
 * Keeps downloaded bundles as files whose names hold the base name, a digest of the address and
 * the version, so the folder itself is the index and no separate record is kept. PathFor writes
 * that name and ParseName reads it back, so the two must change together. Reads check the bytes
 * and delete a damaged copy; a successful store removes lower versions from the same address.
 */
#include "content/download_cache.h"

#include <charconv>
#include <system_error>

#include "common/kx.h"
#include "engine/files.h"
#include "engine/md5.h"
#include "engine/sha256.h"

namespace {

constexpr const char* kSuffix = ".bundle";

// "<base>-<32 hex digits>-<version>.bundle" split into its address digest and version.
struct CachedName {
  std::string addressDigest;
  std::int32_t version = -1;
};

// Names that do not fit exactly are refused, so foreign files in the folder are ignored. After the
// prefix and suffix are cut, version 7 leaves 34 characters: 32 digits, a dash and "7".
std::optional<CachedName> ParseName(const std::string& name, const std::string& baseName) {
  const std::string prefix = baseName + "-";
  if (!name.starts_with(prefix) || !name.ends_with(kSuffix)) return std::nullopt;
  // The prefix ends in a dash and the suffix contains none, so they cannot overlap and the length
  // cannot fall below zero.
  const std::string rest = name.substr(prefix.size(), name.size() - prefix.size() - std::string(kSuffix).size());
  constexpr std::size_t kDigestLength = 32;
  if (rest.size() < kDigestLength + 2 || rest[kDigestLength] != '-') return std::nullopt;
  CachedName parsed{rest.substr(0, kDigestLength), -1};
  const std::string number = rest.substr(kDigestLength + 1);
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed.version);
  // The whole rest must be a number: "7x", a negative value and one too large for 32 bits are all
  // refused.
  if (error != std::errc() || end != number.data() + number.size() || parsed.version < 0) return std::nullopt;
  return parsed;
}

}  // namespace

std::filesystem::path DownloadCache::PathFor(const std::string& baseName, const std::string& address,
                                             std::int32_t version) const {
  return folder_ / (baseName + "-" + engine::Md5Hex(address) + "-" + std::to_string(version) + kSuffix);
}

std::optional<std::string> DownloadCache::Read(const std::string& baseName, const std::string& address, std::int32_t version,
                                               std::uint64_t expectedSize, const std::string& sha256) const {
  return ReadFile(PathFor(baseName, address, version), expectedSize, sha256);
}

std::optional<std::string> DownloadCache::ReadFile(const std::filesystem::path& path, std::uint64_t expectedSize,
                                                   const std::string& sha256) const {
  std::error_code ec;
  // A missing file is the ordinary miss and returns without a warning.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  auto bytes = engine::Files::Read(path);
  std::string problem;
  if (!bytes) {
    problem = "unreadable";
  } else if (expectedSize != 0 && bytes->size() != expectedSize) {
    problem = std::to_string(bytes->size()) + " bytes, not " + std::to_string(expectedSize);
  } else if (!sha256.empty() && engine::Sha256::Of(*bytes) != sha256) {
    problem = "checksum mismatch";
  }
  if (problem.empty()) return bytes;
  KX::WARN("DownloadCache: cached {0} is damaged ({1}); deleting it", path.filename().string(), problem);
  Discard(path);
  return std::nullopt;
}

bool DownloadCache::Store(const std::string& baseName, const std::string& address, std::int32_t version,
                          const std::string& bytes) const {
  const std::filesystem::path path = PathFor(baseName, address, version);
  // The new file is written before any old one is deleted, so a failed write leaves the earlier
  // version usable.
  if (!engine::Files::WriteAtomic(path, bytes)) {
    KX::WARN("DownloadCache: {0} could not be cached; it is used for this launch only", path.filename().string());
    return false;
  }
  const std::string digest = engine::Md5Hex(address);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    const auto parsed = ParseName(name, baseName);
    // Storing version 7 deletes 5 and 6 of this address but keeps 8, and copies from other
    // addresses stay.
    if (!parsed || parsed->addressDigest != digest || parsed->version >= version) continue;
    Discard(entry.path());
    KX::LOG("DownloadCache: deleted the older copy {0}", name);
  }
  return true;
}

std::optional<DownloadCache::Stored> DownloadCache::Newest(const std::string& baseName) const {
  std::optional<Stored> newest;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const auto parsed = ParseName(entry.path().filename().string(), baseName);
    std::error_code ignored;
    if (!parsed || !entry.is_regular_file(ignored)) continue;
    // On equal versions from two addresses the first one listed stays, and directory order is
    // unspecified.
    if (!newest || parsed->version > newest->version) newest = Stored{parsed->version, entry.path()};
  }
  return newest;
}

void DownloadCache::Discard(const std::filesystem::path& path) const {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}
