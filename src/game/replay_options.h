#pragma once

#include "game/game_options.h"
#include "game/replay.h"

namespace game {

// The invocation's choices that shape its runs, kept in a recording, and the options a
// replay plays them again with.
ReplaySettings SettingsOf(const GameOptions& options);
GameOptions OptionsOf(const ReplaySettings& settings);

}  // namespace game
