#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "game/replay.h"
#include "game/scratch_data_folder.h"

namespace game {

// Plays a recording's input again: at every frame start the shared input is fed what it was
// fed before that frame in the recording, and the wall clock says what it said then. The
// data folder is a scratch folder holding the recorded files (and the downloaded worlds of
// the folder in force, which the recording does not carry), so the runs start from the
// profile they started from and the player's own save is never touched.
class ReplayPlayer : public engine::InputTap {
 public:
  explicit ReplayPlayer(const Replay& replay);
  ~ReplayPlayer() override;
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // The recorded data folder is laid out and the input and the clock are taken over.
  void Begin();
  void End();

  // The game started more frames, or read the clock more often, than the recording holds:
  // the replay no longer follows it.
  bool Overran() const { return framesOverrun_ > 0 || clockOverrun_ > 0; }
  // What of the recording was left unplayed, or played past; empty when it was followed
  // to its end.
  std::string Mismatch() const;

  // What differs between the recorded runs and the replayed ones (distance, score, coins,
  // gems, death, frames), one line each; empty when they match.
  static std::vector<std::string> Differences(const std::vector<ReplayRunResult>& recorded,
                                              const std::vector<ReplayRunResult>& played);

  // Feeds from the live feeders (the window's keyboard, mouse and fingers) never reach the
  // replayed game; this hears them instead (the replay window's pause and speed keys).
  std::function<void(const engine::FedInput&)> onLiveInput;

  bool OnFed(const engine::FedInput& input) override;
  // A reset during playback comes from the replayed game itself; the tape holds the
  // recorded resets and drops the feeds before them at the frame start.
  void OnReset() override {}
  void OnBeginFrame(engine::Input& input) override;

 private:
  void LayOutDataFolder();

  const Replay& replay_;
  std::optional<ScratchDataFolder> folder_;
  std::size_t next_ = 0;
  std::uint32_t framesLeftInEntry_ = 0;
  std::size_t nextClock_ = 0;
  int framesOverrun_ = 0;
  int clockOverrun_ = 0;
  std::vector<engine::FedInput> frameFeeds_;
  bool playing_ = false;
  bool feeding_ = false;
};

}  // namespace game
