#pragma once

// The chase camera as the run uses it.
class RunCamera {
 public:
  virtual ~RunCamera() = default;
  virtual bool IsHolding() const { return false; }
  virtual bool InFlyMode() const { return false; }
  virtual void SetEnabled(bool on) {}
  virtual void Reset() {}
  virtual void Shake(float magnitude, float damperRate, float duration) {}
  virtual void PlaceBehindRunner() {}
  // A monkey carries the runner off: the camera drifts to a stop, and follows again a moment
  // after the monkey lets go.
  virtual void Stop() {}
  virtual void Unstop() {}
  // The balloon ride's sideways focus offset, written every frame of the ride.
  virtual void SetBalloonXOffset(float offset) {}
};
