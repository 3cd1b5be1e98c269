#pragma once

#include <filesystem>

namespace game {

// A fresh data folder for one session, removed again at its end; the folder in force before
// comes back. Does nothing when the session keeps its progress in the real data folder, so
// bot and screenshot play never touch the player's save. The folder is throwaway, so its
// writes skip fsync (they stay atomic). Its name carries the process id, so a later start
// can remove the folders of processes that died without cleaning up.
class ScratchDataFolder {
 public:
  static constexpr const char* kPrefix = "ambertrail-scratch-";

  explicit ScratchDataFolder(bool use);
  ~ScratchDataFolder();
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

  bool InUse() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }

  // Removes the scratch folders under `parent` whose process no longer exists; returns how many.
  static int RemoveStale(const std::filesystem::path& parent);

 private:
  std::filesystem::path path_, previous_, previousScratch_;
};

}  // namespace game
