/*
 * Writes named byte strings as a deflated zip archive that takes the target's place only once
 * complete. All names are checked before the disk is touched. Entries are then added to an archive
 * at a temporary path, closing it does the actual compressing and writing, and a rename moves the
 * result into place.
 */
#include "engine/asset_bundle_writer.h"

#include <sys/stat.h>
#include <zip.h>

#include <ctime>

#include "engine/bundle_entry_name.h"

namespace engine {
namespace {

// 2020-01-01 00:00 local time: libzip stores local DOS time, so a local instant gives the
// same stored bytes in every time zone.
std::time_t FixedTimestamp() {
  std::tm moment{};
  moment.tm_year = 2020 - 1900;
  moment.tm_mon = 0;
  moment.tm_mday = 1;
  // Lets mktime work out whether daylight saving applies; a wrong fixed value could shift the
  // hour.
  moment.tm_isdst = -1;
  return std::mktime(&moment);
}

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

bool AddEntry(zip_t* archive, const std::string& name, const std::string& bytes, std::time_t stamp) {
  // The free flag of 0 means libzip only borrows the bytes, and it reads them at zip_close, so the
  // caller's map must stay unchanged until then.
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (!source) return false;
  const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // Ownership of the source passes to the archive only when adding succeeds.
    zip_source_free(source);
    return false;
  }
  const auto at = static_cast<zip_uint64_t>(index);
  return zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 9) == 0 && zip_file_set_mtime(archive, at, stamp, 0) == 0 &&
         zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16) == 0;
}

}  // namespace

bool AssetBundleWriter::Write(const std::filesystem::path& file, const Entries& entries, std::string* error) {
  if (entries.empty()) return Fail(error, "a bundle holds at least one entry");  // libzip writes no empty archive
  for (const auto& [name, bytes] : entries) {
    if (!BundleEntryName::IsSafe(name)) return Fail(error, "unsafe entry name " + name);
  }
  const std::filesystem::path temporary = file.string() + ".writing";
  std::error_code ec;
  // A leftover from an interrupted run would make the exclusive create below fail.
  std::filesystem::remove(temporary, ec);
  int code = 0;
  zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
  if (!archive) return Fail(error, "cannot create " + temporary.string());
  const std::time_t stamp = FixedTimestamp();
  for (const auto& [name, bytes] : entries) {
    if (!AddEntry(archive, name, bytes, stamp)) {
      // Copied before the discard, as the text belongs to the archive.
      const std::string why = zip_strerror(archive);
      zip_discard(archive);
      std::filesystem::remove(temporary, ec);
      return Fail(error, "cannot add " + name + ": " + why);
    }
  }
  if (zip_close(archive) != 0) {
    const std::string why = zip_strerror(archive);
    // A failed close leaves the archive open, so it still has to be discarded.
    zip_discard(archive);
    std::filesystem::remove(temporary, ec);
    return Fail(error, "cannot write " + file.string() + ": " + why);
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return Fail(error, "cannot move the bundle into " + file.string());
  }
  return true;
}

}  // namespace engine
