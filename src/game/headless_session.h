#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <vector>

#include "game/game_options.h"
#include "game/headless_driver.h"

namespace game {

// One autopiloted run of a headless session, as it is printed.
struct HeadlessRunResult {
  int run = 0;
  std::uint32_t seed = 0;
  HeadlessReport report;
  double simSeconds = 0.0;
};

// Plays `options.runs` runs in a row in one world with the autopilot at the chosen skill. Run i
// is seeded with seed + i: the game's random source is seeded afresh before the run restarts,
// so a run depends only on the invocation's arguments. Output carries no clock or timing, so
// the same arguments print the same bytes; log lines go to stderr.
class HeadlessSession {
 public:
  explicit HeadlessSession(GameOptions options);

  // `finished`, when given, hears of each run as it ends, before the next one starts.
  std::vector<HeadlessRunResult> Play(const std::function<void(const HeadlessRunResult&)>& finished = {});
  // Plays and prints one line per run and a summary line; returns the process exit code.
  int Run(std::ostream& out);

  static std::uint32_t SeedOfRun(std::uint32_t firstSeed, int run) { return firstSeed + static_cast<std::uint32_t>(run); }

 private:
  void Print(const HeadlessRunResult& result, std::ostream& out) const;
  void PrintSummary(const std::vector<HeadlessRunResult>& results, std::ostream& out) const;

  GameOptions options_;
};

}  // namespace game
