#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace game {

// How the autopilot meets an environment-set junction: either branch by chance, always the
// branch toward the tunnel, or never it.
enum class EnvChange { Random, Always, Never };

// What the command line asks of one invocation of the game.
struct GameOptions {
  std::filesystem::path dataDir;
  bool headless = false;
  std::optional<std::uint32_t> seed;
  // No seed was asked for and a player is playing: the game seeds itself at start-up from
  // how the device is held, or the clock (never headless, whose runs must repeat).
  bool seedFromDevice = false;
  int frames = 600;
  double fixedDt = 1.0 / 60.0;
  // Headless run: stop once this many metres are credited (0: no limit).
  float maxDistance = 0.0f;
  // Headless run: buy the save-me offer up to this many times instead of declining it.
  int buySaveMes = 0;
  // Headless run: play the tutorial as a new profile would.
  bool tutorial = false;
  // Headless session: runs played in a row by the autopilot, its skill (1.0 never misses an
  // action the track leaves room for), and one JSON line per run instead of plain text.
  int runs = 1;
  float botSkill = 0.85f;
  bool json = false;
  // Headless session: load and save the profile in `dataDir`. Without an explicit
  // --data-dir the autopilot plays on a fresh profile in a scratch folder, so bot runs never
  // touch the player's progress and identical invocations print identical bytes.
  bool keepProgress = false;
  // The language to play in (one with a built-in dictionary), as if the player had chosen
  // it; empty: the stored choice, else the device's language.
  std::string language;
  // Headless session: the autopilot's way at environment-set junctions.
  EnvChange envChange = EnvChange::Random;
  // A balloon junction laid right after the opening, and the autopilot takes every balloon
  // branch: a ride to look at (or test) without running a kilometre for it.
  bool balloonEarly = false;
  // The window's game shows the desktop's stand-in adverts (the banner, interstitials and
  // rewarded videos); off for tests and for pictures that are not about adverts.
  bool adverts = false;
  // Headless session: write the session's replay into this folder (empty: none).
  std::filesystem::path recordDir;
  // Headless session: the input comes from a replay's tape on the input, not the autopilot.
  bool recordedInput = false;
};

// Frames one autopiloted run may last when no limit is given: four hours of play.
inline constexpr int kHeadlessRunFrameCap = 4 * 60 * 60 * 60;

}  // namespace game
