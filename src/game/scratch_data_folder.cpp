#include "game/scratch_data_folder.h"

#include <unistd.h>

#include <string>

#include "engine/resources.h"

namespace game {

ScratchDataFolder::ScratchDataFolder(bool use) {
  if (!use) return;
  previous_ = engine::DataFolder::Path();
  static int sequence = 0;
  path_ = std::filesystem::temp_directory_path() /
          ("ambertrail-scratch-" + std::to_string(::getpid()) + "-" + std::to_string(sequence++));
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  engine::DataFolder::SetPath(path_);
}

ScratchDataFolder::~ScratchDataFolder() {
  if (path_.empty()) return;
  engine::DataFolder::SetPath(previous_);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace game
