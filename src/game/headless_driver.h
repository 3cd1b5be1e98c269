#pragma once

#include <iosfwd>

#include "game/game_options.h"

namespace game {

// Steps the game without a window, with the fixed time step, and reports what it did.
class HeadlessDriver {
 public:
  explicit HeadlessDriver(GameOptions options) : options_(std::move(options)) {}
  int Run(std::ostream& out);

 private:
  GameOptions options_;
};

}  // namespace game
