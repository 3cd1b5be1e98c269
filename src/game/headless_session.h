#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json.h"
#include "game/game_options.h"
#include "game/headless_driver.h"
#include "game/replay.h"

namespace engine {
class AudioDevice;
}

namespace game {

class Autopilot;
class GameSession;
class ReplayRecorder;
class ScratchDataFolder;

// One autopiloted run of a headless session, as it is printed.
struct HeadlessRunResult {
  int run = 0;
  std::uint32_t seed = 0;
  HeadlessReport report;
  double simSeconds = 0.0;
  // The statistics hub's totals for the run that are not zero, by statistic name, in the
  // hub's order; taken when the run stops, before the next run clears them.
  std::vector<std::pair<std::string_view, double>> stats;
  // With a game server configured: the weekly challenges earned so far, by id.
  std::optional<std::vector<int>> weeklyEarned;
};

// Plays `options.runs` runs in a row in one world with the autopilot at the chosen skill. Run i
// is seeded with seed + i: the game's random source is seeded afresh before the run restarts,
// so a run depends only on the invocation's arguments. Output carries no clock or timing, so
// the same arguments print the same bytes; log lines go to stderr.
class HeadlessSession {
 public:
  explicit HeadlessSession(GameOptions options);
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  // `finished`, when given, hears of each run as it ends, before the next one starts.
  std::vector<HeadlessRunResult> Play(const std::function<void(const HeadlessRunResult&)>& finished = {});

  // Play in steps, for a caller with its own clock (a window showing the session):
  //   Begin(finished); do { while (StepFrame()) {} } while (NextRun()); Finish();
  // plays exactly what Play plays. Begin loads the profile and starts the first run.
  void Begin(const std::function<void(const HeadlessRunResult&)>& finished = {});
  // One engine frame of the run in play; false once it stopped (or none is in play).
  bool StepFrame();
  // The stopped run's result is taken and the next run started; false when none is left.
  bool NextRun();
  // The session is closed (the profile saved, the recording written); the runs' results.
  std::vector<HeadlessRunResult> Finish();
  // Where the session's world plays its sound (a window's device); none: the world's own
  // null device. Takes effect at Begin.
  void UseAudioDevice(engine::AudioDevice* device) { audioDevice_ = device; }
  // The world of the run in play, between Begin and Finish.
  HeadlessDriver& Driver() { return *driver_; }
  // After Play: the profile or the stored settings did not reach the disk at the end.
  bool FinalSaveFailed() const { return finalSaveFailed_; }
  // After Play with a record folder: the replay could not be written there.
  bool RecordFailed() const { return recordFailed_; }
  // Plays and prints one line per run and a summary line; returns the process exit code,
  // which fails when the session's progress could not be saved.
  int Run(std::ostream& out);

  static std::uint32_t SeedOfRun(std::uint32_t firstSeed, int run) { return firstSeed + static_cast<std::uint32_t>(run); }
  // The run's line as --json prints it.
  static engine::Json RunLine(const HeadlessRunResult& result);
  // The hub's run totals that are not zero once rounded as printed.
  static std::vector<std::pair<std::string_view, double>> RunStatistics();
  // A run's line as `--json` prints it, without its line end.
  static std::string JsonLine(const HeadlessRunResult& result);

 private:
  void Print(const HeadlessRunResult& result, std::ostream& out) const;
  void PrintSummary(const std::vector<HeadlessRunResult>& results, std::ostream& out) const;

  void WriteRecording(const Replay& replay);
  void StartRun();

  GameOptions options_;
  std::function<void(const HeadlessRunResult&)> finished_;
  std::vector<HeadlessRunResult> results_;
  // Made in this order and let go of in the reverse one.
  std::unique_ptr<HeadlessDriver> driver_;
  std::unique_ptr<ScratchDataFolder> scratch_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<Autopilot> pilot_;
  std::uint32_t firstSeed_ = 1;
  int runs_ = 0;
  int run_ = 0;
  bool runInPlay_ = false;
  engine::AudioDevice* audioDevice_ = nullptr;
  bool finalSaveFailed_ = false;
  bool recordFailed_ = false;
};

}  // namespace game
