/*
 * Provides the two test doubles the input tests share: a game host that answers from plain fields
 * and records what it is told, and a guard that redirects stored settings to a temporary folder. A
 * test sets host fields, steps the input, then reads the counters. The guard works through its
 * lifetime, so fixtures declare it ahead of the input objects to have it built first and destroyed
 * last.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "run/game_input_host.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "run/input_settings_store.h"

// A run around the input with every answer settable and every call counted.
class FakeInputHost : public GameInputHost {
 public:
  struct StumbleCall {
    float amount;
    bool badTurn;
  };

  float DeltaTime() const override { return deltaTime; }
  float TimeScale() const override { return timeScale; }
  float ScreenDpi() const override { return dpi; }
  bool IsPaused() const override { return paused; }
  bool IsIntroScene() const override { return intro; }
  bool IsGameOver() const override { return gameOver; }
  bool IsDeviceTypeIPad() const override { return iPad; }
  void UsePower() override { ++powersUsed; }
  bool IsStumbling() const override { return stumbling; }
  float PlayerXOffset() const override { return playerXOffset; }
  bool RunnerOnTrackPiece() const override { return onPiece; }
  bool CloseEnoughToTurn() const override { return closeToTurn; }
  bool canIgnoreStumble() const override { return ignoresStumble; }
  // Kept in call order with the arguments, so tests can check the strength as well as the number
  // of stumbles.
  void Stumble(float amount, bool badTurn) override { stumbles.push_back({amount, badTurn}); }
  void OnTurnLeftInput() override { ++earlyTurnLeft; }
  void OnTurnRightInput() override { ++earlyTurnRight; }
  bool CameraInFlyMode() const override { return cameraFlying; }
  bool CameraInCinematicPullBack() const override { return cameraPullBack; }
  void SpeedUpCinematicPullBack() override { ++pullBackSpeedUps; }
  void StartCameraMenuAnimation() override { ++menuAnimations; }

  // The defaults describe a running game with the runner on a piece but not near a turn, so a
  // sideways swipe is early unless a test says otherwise.
  float deltaTime = 0.1f;
  float timeScale = 1.0f;
  float dpi = 160.0f;
  bool paused = false;
  bool intro = false;
  bool gameOver = false;
  bool iPad = false;
  bool stumbling = false;
  float playerXOffset = 0.0f;
  bool onPiece = true;
  bool closeToTurn = false;
  bool ignoresStumble = false;
  bool cameraFlying = false;
  bool cameraPullBack = false;

  int powersUsed = 0;
  int earlyTurnLeft = 0;
  int earlyTurnRight = 0;
  int pullBackSpeedUps = 0;
  int menuAnimations = 0;
  std::vector<StumbleCall> stumbles;
};

// Stored settings in a private, empty data folder for the life of one test, so no test
// reads the player's own settings or leaves anything behind.
class ScopedInputPrefs {
 public:
  ScopedInputPrefs() {
    // Google Test returns null here when no test is running, so this type must be created within a
    // test, as a fixture member is.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("ambertrail-input-" + std::string(info->test_suite_name()) + "-" + std::string(info->name()));
    // Clears what an interrupted earlier run of the same test may have left.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    saved_ = engine::DataFolder::Path();
    engine::DataFolder::SetPath(root_);
    engine::PlayerPrefs::ResetForTests();
  }
  ~ScopedInputPrefs() {
    engine::PlayerPrefs::ResetForTests();
    engine::DataFolder::SetPath(saved_);
    // The overload with an error code reports failure without throwing; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // A copy would delete the folder and restore the path a second time, possibly while the other
  // was still in use.
  ScopedInputPrefs(const ScopedInputPrefs&) = delete;
  ScopedInputPrefs& operator=(const ScopedInputPrefs&) = delete;

  void Clear() { engine::PlayerPrefs::DeleteAll(); }

 private:
  std::filesystem::path root_;
  std::filesystem::path saved_;
};
