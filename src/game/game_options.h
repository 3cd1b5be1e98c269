#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace game {

// What the command line asks of one invocation of the game.
struct GameOptions {
  std::filesystem::path dataDir;
  bool headless = false;
  std::optional<std::uint32_t> seed;
  int frames = 600;
  double fixedDt = 1.0 / 60.0;
};

}  // namespace game
