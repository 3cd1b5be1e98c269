#pragma once

#include <vector>

#include "engine/input/input.h"
#include "run/game_input_host.h"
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
  void Stumble(float amount, bool badTurn) override { stumbles.push_back({amount, badTurn}); }
  void OnTurnLeftInput() override { ++earlyTurnLeft; }
  void OnTurnRightInput() override { ++earlyTurnRight; }
  bool CameraInFlyMode() const override { return cameraFlying; }
  bool CameraInCinematicPullBack() const override { return cameraPullBack; }
  void SpeedUpCinematicPullBack() override { ++pullBackSpeedUps; }
  void StartCameraMenuAnimation() override { ++menuAnimations; }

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

// Each input test starts from an empty stored "Sensitivity" and a fresh input state.
inline void ResetStoredInputSettings() { InputSettingsStore::DeleteKey("Sensitivity"); }
