/*
 * Turns a resource path without extension into a file under one of the roots or an entry in a
 * mounted bundle, and works out where the resource and save folders lie. Find walks the roots on
 * disk without regard to case; LoadText and Exists fall back to the bundles when it finds nothing.
 * Changes of roots or mounts raise a shared counter, by which callers can tell that an earlier
 * miss is worth another try.
 */
#include "engine/resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/asset_bundle.h"
#include "engine/files.h"

namespace engine {
namespace {

// Tried in this order, so "settings" finds settings.json before settings.txt. The empty one comes
// last and lets a caller pass a name that already has its extension.
constexpr const char* kExtensions[] = {".json", ".txt", ".bytes", ""};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Walks one path element at a time, matching each without regard to case.
std::optional<std::filesystem::path> FindIgnoringCase(const std::filesystem::path& root,
                                                      const std::filesystem::path& relative) {
  std::filesystem::path current = root;
  for (const auto& element : relative) {
    const std::filesystem::path exact = current / element;
    std::error_code ec;
    // An exact match wins and saves reading the folder. The scan below runs for an element only
    // when its spelling differs from the disk or it does not exist.
    if (std::filesystem::exists(exact, ec)) {
      current = exact;
      continue;
    }
    if (!std::filesystem::is_directory(current, ec)) return std::nullopt;
    const std::string wanted = Lower(element.string());
    bool found = false;
    // If the folder can't be opened, the error code form gives an empty range, so the element
    // counts as not found.
    for (const auto& entry : std::filesystem::directory_iterator(current, ec)) {
      if (Lower(entry.path().filename().string()) == wanted) {
        current = entry.path();
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  return current;
}

std::filesystem::path& PersistentPath() {
  // Worked out on first use and then kept; a later change of the environment has no effect, only
  // SetPath does.
  static std::filesystem::path path = DataFolder::DefaultPath();
  return path;
}

}  // namespace

Resources& Resources::Shared() {
  static Resources resources;
  return resources;
}

Resources::Resources() : roots_(RootsIn(DefaultFolder())) {}

std::vector<std::filesystem::path> Resources::RootsIn(const std::filesystem::path& folder) {
  return {folder / "data", folder / "generated"};
}

std::vector<std::filesystem::path> Resources::FoldersBeside(const std::filesystem::path& executable) {
  // For /usr/bin/ambertrail the candidates are /usr/bin/share/ambertrail and then
  // /usr/share/ambertrail.
  const std::filesystem::path bin = executable.parent_path();
  // Installed: <prefix>/bin/ambertrail. Build tree: build/<preset>/ambertrail, with tests,
  // tools and benchmarks one folder further down.
  return {bin / "share/ambertrail", bin.parent_path() / "share/ambertrail"};
}

std::filesystem::path Resources::DefaultFolder() {
  // An empty variable counts as unset. A folder named here is taken without checking that it
  // exists.
  if (const char* chosen = std::getenv(kFolderVariable); chosen && *chosen) return chosen;
  std::error_code ec;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without a readable /proc/self/exe the folder is taken relative to the working directory.
  if (ec) return "share/ambertrail";
  const auto candidates = FoldersBeside(executable);
  for (const auto& folder : candidates) {
    if (std::filesystem::is_directory(folder / "data", ec)) return folder;
  }
  // Nothing found: name the installed place, so a missing resource names a sensible path.
  return candidates.back();
}

void Resources::SetRoots(std::vector<std::filesystem::path> roots) {
  roots_ = std::move(roots);
  ++mountGeneration_;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view resourcePath) const {
  // Root order outranks extension order: a .txt in the first root wins over a .json in the second.
  for (const auto& root : roots_) {
    for (const char* extension : kExtensions) {
      const std::filesystem::path relative = std::string(resourcePath) + extension;
      if (auto found = FindIgnoringCase(root, relative)) {
        std::error_code ec;
        // The empty extension can match a folder, which is no resource; the search then goes on.
        if (std::filesystem::is_regular_file(*found, ec)) return found;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) const {
  // Once a file is found its read result is final; the bundles are not asked, even if reading
  // fails.
  if (const auto path = Find(resourcePath)) return Files::Read(*path);
  if (const auto entry = FindInBundles(resourcePath)) return entry->first->Read(entry->second);
  return std::nullopt;
}

bool Resources::Exists(std::string_view resourcePath) const {
  return Find(resourcePath).has_value() || FindInBundles(resourcePath).has_value();
}

std::optional<std::pair<const AssetBundle*, std::string>> Resources::FindInBundles(std::string_view resourcePath) const {
  for (const auto& bundle : bundles_) {
    for (const char* extension : kExtensions) {
      // The bundle pointer is borrowed from bundles_, so use it before the bundle can be unmounted
      // or replaced.
      if (auto entry = bundle->FindEntry(std::string(resourcePath) + extension)) return std::make_pair(bundle.get(), *entry);
    }
  }
  return std::nullopt;
}

void Resources::Mount(std::shared_ptr<const AssetBundle> bundle) {
  if (!bundle) return;
  ++mountGeneration_;
  for (auto& mounted : bundles_) {
    if (mounted->Name() == bundle->Name()) {
      // Replacing in place keeps the bundle's position in the search order.
      mounted = std::move(bundle);
      return;
    }
  }
  bundles_.push_back(std::move(bundle));
}

bool Resources::Unmount(std::string_view bundleName) {
  ++mountGeneration_;
  return std::erase_if(bundles_, [&](const auto& mounted) { return mounted->Name() == bundleName; }) > 0;
}

bool Resources::IsMounted(std::string_view bundleName) const {
  return std::any_of(bundles_.begin(), bundles_.end(), [&](const auto& mounted) { return mounted->Name() == bundleName; });
}

bool Resources::IsMountedWithPrefix(std::string_view prefix) const {
  // substr cuts at the end of a shorter name, so such a name just fails to match. An empty prefix
  // matches any mounted bundle.
  return std::any_of(bundles_.begin(), bundles_.end(),
                     [&](const auto& mounted) { return std::string_view(mounted->Name()).substr(0, prefix.size()) == prefix; });
}

std::filesystem::path DataFolder::DefaultPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "ambertrail";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local/share/ambertrail";
  }
  return std::filesystem::path(".ambertrail");
}

const std::filesystem::path& DataFolder::Path() { return PersistentPath(); }

void DataFolder::SetPath(std::filesystem::path path) { PersistentPath() = std::move(path); }

}  // namespace engine
