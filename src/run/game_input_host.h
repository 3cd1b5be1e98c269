#pragma once

// What the input layer asks of the run around it: the controller's flags, the runner's
// stumble and turn hooks, the chase camera's fly mode, and the frame's clock and screen.
// The run controller hands one of these to `GameInput::init`; every answer defaults to
// "nothing there", so a missing runner or camera simply skips the work that needs it.
class GameInputHost {
 public:
  virtual ~GameInputHost() = default;

  // ---- frame ----
  virtual float DeltaTime() const { return 0.0f; }
  virtual float TimeScale() const { return 1.0f; }
  // Screen dots per inch; 0 when the platform does not report it.
  virtual float ScreenDpi() const { return 0.0f; }

  // ---- run controller ----
  virtual bool IsPaused() const { return false; }
  virtual bool IsIntroScene() const { return false; }
  virtual bool IsGameOver() const { return false; }
  // The controller's device type is the tablet kind; picks the stronger tilt gain.
  virtual bool IsDeviceTypeIPad() const { return false; }
  // Uses the equipped power when it is ready.
  virtual void UsePower() {}

  // ---- runner ----
  virtual bool IsStumbling() const { return false; }
  virtual float PlayerXOffset() const { return 0.0f; }
  virtual bool RunnerOnTrackPiece() const { return false; }
  // A turn piece lies ahead within the controller's turn distance.
  virtual bool CloseEnoughToTurn() const { return false; }
  virtual bool canIgnoreStumble() const { return true; }
  virtual void Stumble(float amount, bool badTurn) {}
  virtual void OnTurnLeftInput() {}
  virtual void OnTurnRightInput() {}

  // ---- chase camera ----
  virtual bool CameraInFlyMode() const { return false; }
  virtual bool CameraInCinematicPullBack() const { return false; }
  virtual void SpeedUpCinematicPullBack() {}
  virtual void StartCameraMenuAnimation() {}
};
