/*
 * Opens a zip archive held in memory, checks it once, then serves entries from it by name. A file
 * is read whole under the size cap and passed on as bytes, libzip opens those bytes, and an index
 * pass fills the lookups that finding and reading use. Opening gives either a fully indexed bundle
 * or null, with the reason in the caller's error string if there is one. Finding ignores letter
 * case and returns the stored spelling, which reading then needs exactly.
 */
#include "engine/asset_bundle.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "engine/bundle_entry_name.h"

namespace engine {
namespace {

// The unsigned char parameter matters: std::tolower is undefined for the negative values that
// bytes above 0x7f would have as signed chars.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Returns false so that bool functions can return it directly; those giving a pointer or optional
// call it for the message alone.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

std::optional<std::string> ReadCapped(const std::filesystem::path& file, std::uint64_t cap, std::string* error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    Fail(error, "cannot read " + file.string());
    return std::nullopt;
  }
  // Tested before the string is allocated, so an oversized file costs no memory.
  if (size > cap) {
    Fail(error, file.filename().string() + " is larger than the bundle limit");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(size, '\0');
  // A read that comes up short fails the stream, so a file that shrank since its size was taken is
  // refused.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
    Fail(error, "cannot read " + file.string());
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::unique_ptr<AssetBundle> AssetBundle::OpenFile(const std::filesystem::path& file, const BundleLimits& limits,
                                                   std::string* error) {
  auto bytes = ReadCapped(file, limits.maxTotalBytes, error);
  if (!bytes) return nullptr;
  std::string name = file.filename().string();
  // The suffix is 12 characters long and counts only at the very end: in "forest.assetbundle" the
  // dot is at 6 and 6 + 12 = 18, the whole length, so "forest" remains.
  if (const auto dot = name.rfind(".assetbundle"); dot != std::string::npos && dot + 12 == name.size()) name.resize(dot);
  return OpenBytes(std::move(name), std::move(*bytes), limits, error);
}

std::unique_ptr<AssetBundle> AssetBundle::OpenBytes(std::string name, std::string bytes, const BundleLimits& limits,
                                                    std::string* error) {
  // Checked here as well because callers may pass bytes that did not come through OpenFile.
  if (bytes.size() > limits.maxTotalBytes) {
    Fail(error, name + " is larger than the bundle limit");
    return nullptr;
  }
  std::unique_ptr<AssetBundle> bundle(new AssetBundle());
  bundle->name_ = std::move(name);
  // The bytes must be in their final place before the next step: the source is created with a free
  // flag of 0, so libzip reads this very buffer and neither copies nor frees it.
  bundle->bytes_ = std::move(bytes);
  zip_error_t zipError;
  zip_error_init(&zipError);
  zip_source_t* source = zip_source_buffer_create(bundle->bytes_.data(), bundle->bytes_.size(), 0, &zipError);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError) : nullptr;
  if (!archive) {
    Fail(error, bundle->name_ + " is not a readable bundle: " + zip_error_strerror(&zipError));
    // The archive takes over the source only when opening succeeds; after a failure it is still
    // ours to free.
    if (source) zip_source_free(source);
    zip_error_fini(&zipError);
    return nullptr;
  }
  zip_error_fini(&zipError);
  // Set before indexing, which reads it; if indexing fails, the destructor discards the archive.
  bundle->archive_ = archive;
  if (!bundle->Index(limits, error)) return nullptr;
  return bundle;
}

AssetBundle::~AssetBundle() {
  // Runs before the members are destroyed, so the buffer libzip reads from is still there.
  if (archive_) zip_discard(static_cast<zip_t*>(archive_));
}

// Stops at the first bad entry with the lookups partly filled, which is harmless only because
// OpenBytes then drops the bundle.
bool AssetBundle::Index(const BundleLimits& limits, std::string* error) {
  auto* archive = static_cast<zip_t*>(archive_);
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count <= 0) return Fail(error, name_ + " holds nothing");
  if (static_cast<std::uint64_t>(count) > limits.maxEntries) {
    return Fail(error, name_ + " holds more entries than a bundle may");
  }
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE)) {
      return Fail(error, name_ + " has an unreadable entry");
    }
    const std::string entry = stat.name;
    if (!BundleEntryName::IsSafe(entry)) return Fail(error, name_ + " has an unsafe entry name");
    if (stat.size > limits.maxEntryBytes) return Fail(error, name_ + ": entry " + entry + " is larger than a bundle entry may be");
    total += stat.size;
    // Testing after each addition keeps the sum small: with the default limits it can reach at
    // most 512 MiB + 64 MiB before this returns, far from overflow.
    if (total > limits.maxTotalBytes) return Fail(error, name_ + " inflates to more than a bundle may");
    // Names that differ only in case, such as "A.json" and "a.json", count as the same, or
    // FindEntry could not tell which one is meant.
    if (!byLowerName_.emplace(Lower(entry), entry).second) return Fail(error, name_ + " names " + entry + " twice");
    entryNames_.push_back(entry);
    indexAndSize_[entry] = {static_cast<unsigned long long>(i), static_cast<unsigned long long>(stat.size)};
  }
  return true;
}

// Tries the exact spelling first, then the lower-case key.
std::optional<std::string> AssetBundle::FindEntry(std::string_view entryName) const {
  if (indexAndSize_.count(std::string(entryName))) return std::string(entryName);
  const auto found = byLowerName_.find(Lower(entryName));
  if (found == byLowerName_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> AssetBundle::Read(std::string_view entryName) const {
  const auto entry = indexAndSize_.find(std::string(entryName));
  if (entry == indexAndSize_.end()) return std::nullopt;
  const auto [index, size] = entry->second;
  zip_file_t* file = zip_fopen_index(static_cast<zip_t*>(archive_), index, 0);
  if (!file) return std::nullopt;
  // One byte more than declared: an entry that inflates past its stated size is refused.
  std::string bytes(size + 1, '\0');
  std::uint64_t filled = 0;
  // A read may return less than asked, so it repeats until the end or a full buffer. For a
  // declared size of 10 the buffer is 11: the eleventh byte's request is what reaches the end of
  // the entry, and 9 or 11 bytes filled are both refused below.
  while (filled < bytes.size()) {
    const zip_int64_t got = zip_fread(file, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      zip_fclose(file);
      return std::nullopt;  // includes a checksum mismatch at the end of the entry
    }
    if (got == 0) break;
    filled += static_cast<std::uint64_t>(got);
  }
  const bool closed = zip_fclose(file) == 0;
  if (!closed || filled != size) return std::nullopt;
  bytes.resize(size);
  return bytes;
}

}  // namespace engine
