#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "game/replay.h"

namespace game {

// A folder of replays: "replays/" in the data folder for the window's sessions, or the
// folder `--record` names. Files are numbered as they come ("replay-000042.replay"); the
// last `kKept` are kept, and one whose runs set the player's best is named
// "replay-000042-best.replay" and kept for good.
class ReplayLibrary {
 public:
  static constexpr int kKept = 20;
  static constexpr const char* kFolderName = "replays";

  explicit ReplayLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // The window's: "replays/" in the data folder in force.
  static ReplayLibrary OfDataFolder();

  // Writes the recording under the next number and removes the oldest beyond the last
  // `kKept` (never a best); the path written, nothing when it could not be written.
  std::optional<std::filesystem::path> Add(const Replay& replay);
  // The replays in the folder, oldest first.
  std::vector<std::filesystem::path> Files() const;
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  void Prune() const;
  std::filesystem::path folder_;
};

}  // namespace game
