#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetBundle;

// Built-in resources, looked up by path without extension ("QIXGameData/Powers",
// "settings"), as the engine's resource folder would serve them. Roots are searched in
// order: the tables and catalogues (data/), then the generated piece models (generated/),
// both inside one resource folder. Lookups ignore letter case, so "QixGameData/..." and
// "QIXGameData/..." name the same folder.
//
// The resource folder is found from the executable, never from where it was built, so an
// installed game plays from anywhere: <prefix>/bin/ambertrail reads
// <prefix>/share/ambertrail, and the build tree mirrors that layout beside its binaries
// (build/<preset>/share/ambertrail links the source's data/ and the build's generated/).
// The environment variable AMBERTRAIL_RESOURCES, or --resources, names another one.
//
// Opened bundles can be mounted behind the roots: a lookup that finds nothing built in
// tries each mounted bundle in mounting order, by the same path and extensions. Built-in
// resources always come first, so a download can add resources but never replace one.
class Resources {
 public:
  static constexpr const char* kFolderVariable = "AMBERTRAIL_RESOURCES";

  static Resources& Shared();

  Resources();

  // The roots inside one resource folder: its data/, then its generated/.
  static std::vector<std::filesystem::path> RootsIn(const std::filesystem::path& folder);
  // AMBERTRAIL_RESOURCES when set, else the first share/ambertrail beside or above the
  // executable that holds a data/ folder, else where an installed game would have it.
  static std::filesystem::path DefaultFolder();
  // The resource folder candidates for an executable at `executable`, nearest first.
  static std::vector<std::filesystem::path> FoldersBeside(const std::filesystem::path& executable);

  void SetRoots(std::vector<std::filesystem::path> roots);
  const std::vector<std::filesystem::path>& Roots() const { return roots_; }

  // The resource's file, trying the extensions ".json", ".txt", ".bytes" and none.
  std::optional<std::filesystem::path> Find(std::string_view resourcePath) const;
  // Built in first, then the mounted bundles.
  std::optional<std::string> LoadText(std::string_view resourcePath) const;
  bool Exists(std::string_view resourcePath) const;

  // A bundle mounted again under the same name replaces the earlier one in its place.
  void Mount(std::shared_ptr<const AssetBundle> bundle);
  // False when no bundle of that name is mounted.
  bool Unmount(std::string_view bundleName);
  bool IsMounted(std::string_view bundleName) const;
  // Whether a mounted bundle's name starts with `prefix` (any version of one base name).
  bool IsMountedWithPrefix(std::string_view prefix) const;
  // Rises with every change of roots or mounts: a resource found missing may be there after one.
  std::uint64_t MountGeneration() const { return mountGeneration_; }

 private:
  // The mounted bundle entry a resource path names, trying the same extensions as Find.
  std::optional<std::pair<const AssetBundle*, std::string>> FindInBundles(std::string_view resourcePath) const;

  std::vector<std::filesystem::path> roots_;
  std::vector<std::shared_ptr<const AssetBundle>> bundles_;
  std::uint64_t mountGeneration_ = 0;
};

// The persistent data folder: saves, the device settings, stored key/value settings.
class DataFolder {
 public:
  // $XDG_DATA_HOME/ambertrail, else ~/.local/share/ambertrail.
  static std::filesystem::path DefaultPath();
  static const std::filesystem::path& Path();
  static void SetPath(std::filesystem::path path);
};

}  // namespace engine
