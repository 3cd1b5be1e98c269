#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/input/input.h"
#include "game/replay.h"

namespace game {

struct HeadlessRunResult;

// Keeps what the game is handed while it plays: the data folder as it was, every feed of the
// shared input and every frame start, what the wall clock said, and (in the window) the
// window's own events and frame times. It only watches: recording never changes the run.
class ReplayRecorder : public engine::InputTap {
 public:
  ReplayRecorder(ReplayKind kind, ReplaySettings settings);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Before the session loads anything: the data folder's files are kept, and the recorder
  // starts watching the input and the clock.
  void Begin();
  // The window's events before a frame, then the frame's time.
  void OnWindowEvent(WindowEvent event) { pending_.events.push_back(std::move(event)); }
  void OnWindowFrame(double seconds);
  void SetSeed(std::uint32_t seed) { replay_.settings.seed = seed; }
  void AddResult(ReplayRunResult result) { replay_.results.push_back(std::move(result)); }
  // Stops watching; the recording as made. A best distance score beyond the one the data
  // folder held marks it kept.
  Replay Finish();
  bool Recording() const { return recording_; }

  // The data folder's own files (saves, settings, challenges), not the downloaded worlds
  // (their bundles stay where they are) nor the replays.
  static std::vector<ReplayDataFile> DataFolderFiles(const std::filesystem::path& folder);

  bool OnFed(const engine::FedInput& input) override;
  void OnReset() override;
  void OnBeginFrame(engine::Input& input) override;

 private:
  Replay replay_;
  WindowFrame pending_;
  // The pending tilt and accelerometer flag the recorded feeds left; a feed that sets
  // the same again changes nothing and is not kept (the autopilot tilts every frame).
  std::optional<engine::FedInput> lastAcceleration_, lastPresence_;
  int bestAtStart_ = 0;
  bool recording_ = false;
};

// The part of a run a replay is held against, and its line.
ReplayRunResult ResultOf(const HeadlessRunResult& run);

}  // namespace game
