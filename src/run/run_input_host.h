/*
 * Adapts the controller and the runner to the interface the input layer asks through. Frame timing
 * and screen density are pushed in with `SetFrame`, while everything else is looked up when asked.
 */
#pragma once

#include "run/game_input_host.h"

class GameController;
class GamePlayer;

// Answers the input layer's questions from the run controller and the runner.
class RunInputHost : public GameInputHost {
 public:
  // Both pointers are borrowed and may be null; what they point to must outlive this host.
  RunInputHost(GameController* controller, GamePlayer* player) : controller_(controller), player_(player) {}

  // The three getters repeat these values until the next call. Before the first one they give 0 s,
  // a scale of 1 and 160 dpi.
  void SetFrame(float dt, float timeScale, float dpi) {
    dt_ = dt;
    timeScale_ = timeScale;
    dpi_ = dpi;
  }

  float DeltaTime() const override { return dt_; }
  float TimeScale() const override { return timeScale_; }
  float ScreenDpi() const override { return dpi_; }
  bool IsPaused() const override;
  bool IsIntroScene() const override;
  bool IsGameOver() const override;
  void UsePower() override;
  bool IsStumbling() const override;
  float PlayerXOffset() const override;
  bool RunnerOnTrackPiece() const override;
  bool CloseEnoughToTurn() const override;
  bool canIgnoreStumble() const override;
  void Stumble(float amount, bool badTurn) override;
  void OnTurnLeftInput() override;
  void OnTurnRightInput() override;

 private:
  GameController* controller_;
  GamePlayer* player_;
  float dt_ = 0.0f;
  float timeScale_ = 1.0f;
  float dpi_ = 160.0f;
};
