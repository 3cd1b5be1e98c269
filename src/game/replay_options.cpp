/*
 * Copies the run-shaping choices field by field from the options to a recording's settings and
 * back. A choice that must survive a replay has to be in both functions, and in the replay file's
 * settings too.
 */
#include "game/replay_options.h"

namespace game {

ReplaySettings SettingsOf(const GameOptions& options) {
  ReplaySettings s;
  // Options without a seed are recorded as seed 1, so a replay always gets a definite one.
  s.seed = options.seed.value_or(1);
  s.seedFromDevice = options.seedFromDevice;
  s.fixedDt = options.fixedDt;
  s.frames = options.frames;
  s.runs = options.runs;
  s.botSkill = options.botSkill;
  s.envChange = static_cast<std::uint8_t>(options.envChange);
  s.balloonEarly = options.balloonEarly;
  s.buySaveMes = options.buySaveMes;
  s.maxDistance = options.maxDistance;
  s.tutorial = options.tutorial;
  s.language = options.language;
  return s;
}

GameOptions OptionsOf(const ReplaySettings& s) {
  GameOptions options;
  options.seed = s.seed;
  options.seedFromDevice = s.seedFromDevice;
  options.fixedDt = s.fixedDt;
  options.frames = s.frames;
  options.runs = s.runs;
  options.botSkill = s.botSkill;
  // Decode refuses values above 2 before they can get here from a file.
  options.envChange = static_cast<EnvChange>(s.envChange);
  options.balloonEarly = s.balloonEarly;
  options.buySaveMes = s.buySaveMes;
  options.maxDistance = s.maxDistance;
  options.tutorial = s.tutorial;
  options.language = s.language;
  // The replay's data folder is the scratch folder it lays out; its progress stays there.
  options.keepProgress = true;
  options.json = true;
  options.headless = true;
  options.recordedInput = true;
  return options;
}

}  // namespace game
