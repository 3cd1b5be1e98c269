#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/null_audio_device.h"
#include "run/audio_manager.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_track.h"
#include "support/downloaded_worlds.h"
#include "support/scratch_game_folder.h"

// A track that only says which environment set the runner is in.
class SetOnlyTrack : public RunTrack {
 public:
  int set = 1;
  RunPiece* CreateTrackRoot(PieceType) override { return nullptr; }
  void AttachRandomPiece(RunPiece*, int) override {}
  std::vector<PieceType>& QueuedPiecesToAdd() override { return queue_; }
  void QueueSegmentWithType(RunSegment) override {}
  void DeSpawnTrack() override {}
  void ReturnPiece(RunPiece*) override {}
  void ReturnBranch(RunPiece*) override {}
  void JunctionLeftBehind() override {}
  int CurrentEnvironmentSetId() const override { return set; }
  std::string CurrentEnvironmentSetCode() const override { return ""; }
  void ApplyBalance(const BalanceState&) override {}
  void SetAllowTurnsAndObstacles(bool, bool) override {}

 private:
  std::vector<PieceType> queue_;
};

// The audio manager on the null device, bound to a controller and a runner whose run is
// going; the stored settings live in a private data folder. A frame is the manager's
// frame step with the game's and the real time step.
class AudioTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    controller.Track = &track;
    controller.IsGameStarted = true;
    // In the air: no footsteps unless a test puts the runner on the ground.
    player.IsOnGround = false;
    player.Hold = false;  // a new runner waits to be let go
    // Every world's sounds are at hand: the downloaded ones' come in their bundles.
    downloaded_worlds::Mount();
    audio = std::make_unique<AudioManager>(device);
    audio->Bind(controller, player);
  }
  void TearDown() override {
    audio.reset();
    downloaded_worlds::Unmount();
  }

  void Frame(float dt = kFrame, float unscaledDt = kFrame) { audio->Update(dt, unscaledDt); }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) Frame(dt, kFrame);
  }
  std::string MusicClip() const { return device.ClipName(audio->Sources().Music); }

  ScratchGameFolder folder;
  engine::NullAudioDevice device;
  SetOnlyTrack track;
  GameController controller;
  GamePlayer player;
  std::unique_ptr<AudioManager> audio;
};
