/*
 * Collects a folder's files in memory, adds a freshly built catalogue and writes them out as one
 * bundle. Any unsafe name or unreadable file ends the packing before anything is written, and the
 * reason goes to the caller's error string.
 */
#include "content/bundle_packer.h"

#include <set>

#include "content/asset_bundle_naming.h"
#include "content/bundle_registry.h"
#include "engine/asset_bundle_writer.h"
#include "engine/bundle_entry_name.h"
#include "engine/files.h"

namespace {

// Returns nullopt so that a caller can record the reason and leave in one statement; error may be
// null.
std::nullopt_t Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> BundlePacker::Pack(const std::filesystem::path& sourceFolder, const std::string& baseName,
                                                        const std::string& versionToUse, const std::filesystem::path& outFolder,
                                                        std::string* error) {
  if (!BundleRegistry::IsRegistered(baseName)) return Fail(error, baseName + " is not a registered bundle");
  std::error_code ec;
  if (!std::filesystem::is_directory(sourceFolder, ec)) return Fail(error, sourceFolder.string() + " is not a folder");
  engine::AssetBundleWriter::Entries entries;
  // Symbolic links are not followed: a bundle holds the folder's own files only.
  for (auto it = std::filesystem::recursive_directory_iterator(sourceFolder, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    // The generic form uses forward slashes on every platform, for example "textures/sky.png".
    const std::string name = std::filesystem::relative(it->path(), sourceFolder, ec).generic_string();
    if (!engine::BundleEntryName::IsSafe(name)) return Fail(error, "cannot pack " + name + ": not a safe entry name");
    const auto bytes = engine::Files::Read(it->path());
    if (!bytes) return Fail(error, "cannot read " + it->path().string());
    entries[name] = *bytes;
  }
  // The loop also stops on a listing error, so ec tells a complete listing from one that was cut
  // short.
  if (ec) return Fail(error, "cannot list " + sourceFolder.string());
  const std::string catalogName = AssetBundleNaming::GetCatalogEntryName(baseName, versionToUse);
  entries.erase(catalogName);  // a stale catalogue in the folder is rebuilt
  std::string catalog;
  std::set<std::string> listed;
  for (const auto& [name, bytes] : entries) {
    const std::string asset = std::filesystem::path(name).stem().string();
    // Files that share a stem give one line: "a/tree.png" and "b/tree.txt" both list as "tree".
    if (listed.insert(asset).second) catalog += asset + "\n";
  }
  // Added after the loop, so the catalogue does not list itself.
  entries[catalogName] = catalog;
  std::filesystem::create_directories(outFolder, ec);
  const auto out = outFolder / AssetBundleNaming::GetFullAssetBundleName(baseName, versionToUse);
  std::string why;
  if (!engine::AssetBundleWriter::Write(out, entries, &why)) return Fail(error, why);
  return out;
}
