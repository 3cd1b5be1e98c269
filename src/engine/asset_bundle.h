#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle_limits.h"

namespace engine {

// An opened bundle: a zip archive held in memory whose entries are resources under their
// resource paths ("Prefabs/Varn/environments/darkforest/straight_prefab.json"). Entries are
// inflated on demand into memory; nothing is extracted to disk. Every entry name is checked
// and the limits are kept when the bundle opens, so a bundle that opens is safe to read.
class AssetBundle {
 public:
  // `name` is what the bundle is known by (its file name without ".assetbundle").
  static std::unique_ptr<AssetBundle> OpenFile(const std::filesystem::path& file, const BundleLimits& limits = {},
                                               std::string* error = nullptr);
  static std::unique_ptr<AssetBundle> OpenBytes(std::string name, std::string bytes, const BundleLimits& limits = {},
                                                std::string* error = nullptr);
  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  const std::string& Name() const { return name_; }
  // In archive order.
  const std::vector<std::string>& EntryNames() const { return entryNames_; }
  // The entry of that name, matched without regard to letter case as built-in lookups are.
  std::optional<std::string> FindEntry(std::string_view entryName) const;
  // The entry's bytes; nothing when it is absent or fails its checksum.
  std::optional<std::string> Read(std::string_view entryName) const;

 private:
  AssetBundle() = default;
  bool Index(const BundleLimits& limits, std::string* error);

  std::string name_;
  std::string bytes_;       // the archive, owned here while libzip reads it
  void* archive_ = nullptr;  // zip_t
  std::vector<std::string> entryNames_;
  std::map<std::string, std::string> byLowerName_;
  std::map<std::string, std::pair<unsigned long long, unsigned long long>> indexAndSize_;
};

}  // namespace engine
