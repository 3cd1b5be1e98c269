#pragma once

#include <filesystem>

namespace game {

// A fresh data folder for one session, removed again at its end; the folder in force before
// comes back. Does nothing when the session keeps its progress in the real data folder, so
// bot and screenshot play never touch the player's save.
class ScratchDataFolder {
 public:
  explicit ScratchDataFolder(bool use);
  ~ScratchDataFolder();
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

  bool InUse() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_, previous_;
};

}  // namespace game
