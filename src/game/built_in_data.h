#pragma once

#include <string>
#include <vector>

#include "engine/resources.h"

namespace game {

// The built-in resources the game cannot play without: the piece tables and their models, the
// tuning and catalogue files, the collision layers and the HUD's layout. Without them a run
// "plays" 0 m for hours, so their absence is a start-up error, not a quiet fallback.
std::vector<std::string> MissingBuiltInData(const engine::Resources& resources = engine::Resources::Shared());

// One line for the terminal naming what is missing and where it was looked for; empty when
// everything is there.
std::string MissingBuiltInDataMessage(const engine::Resources& resources = engine::Resources::Shared());

}  // namespace game
