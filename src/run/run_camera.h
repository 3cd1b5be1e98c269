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
};
