/*
 * Points the engine's data folder and scratch folder at a per-process temporary directory for as
 * long as the object lives, then puts the former ones back and deletes the directory. Construction
 * first sweeps away folders left by dead processes and only then claims its own path. An empty
 * path_ marks an object that changed nothing, and the destructor relies on that.
 */
#include "game/scratch_data_folder.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "engine/files.h"
#include "engine/resources.h"

namespace game {

namespace {

// The process id in "ambertrail-scratch-<pid>-<n>", when the name has that shape.
std::optional<pid_t> OwnerOf(std::string_view name) {
  const std::string_view prefix = ScratchDataFolder::kPrefix;
  if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
  name.remove_prefix(prefix.size());
  long pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  // "ambertrail-scratch-412-0" stops at the dash after 412 and gives 412; a name ending right
  // after the number is refused. Zero and negative ids must not pass, since kill reads them as
  // process groups.
  if (error != std::errc{} || end == name.data() || end == name.data() + name.size() || *end != '-' || pid <= 0) {
    return std::nullopt;
  }
  return static_cast<pid_t>(pid);
}

// Another user's live process answers EPERM: it exists, so its folder stays.
bool ProcessExists(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

ScratchDataFolder::ScratchDataFolder(bool use) {
  if (!use) return;
  previous_ = engine::DataFolder::Path();
  previousScratch_ = engine::Files::ScratchFolder();
  static int sequence = 0;
  const std::filesystem::path parent = std::filesystem::temp_directory_path();
  RemoveStale(parent);
  path_ = parent / (kPrefix + std::to_string(::getpid()) + "-" + std::to_string(sequence++));
  // A dead process with this same id may have left a folder of this name, and RemoveStale skips
  // our own id.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  engine::DataFolder::SetPath(path_);
  engine::Files::SetScratchFolder(path_);
}

ScratchDataFolder::~ScratchDataFolder() {
  if (path_.empty()) return;
  engine::DataFolder::SetPath(previous_);
  engine::Files::SetScratchFolder(previousScratch_);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

int ScratchDataFolder::RemoveStale(const std::filesystem::path& parent) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const auto owner = OwnerOf(it->path().filename().string());
    // Our own id is skipped because another object in this process may still be using its folder.
    if (!owner || *owner == ::getpid() || ProcessExists(*owner)) continue;
    std::error_code removeError;
    if (std::filesystem::remove_all(it->path(), removeError) > 0 && !removeError) ++removed;
  }
  return removed;
}

}  // namespace game
