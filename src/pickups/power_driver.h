#pragma once

#include <memory>

#include "pickups/base_power.h"

// The run's side of the power: granted when the meter fills, fired by the player, stepped
// every frame and lost at its end or on a stumble. The run controller owns one.
class PowerDriver {
 public:
  // Powers that the rules below single out by id.
  static constexpr int kStarterPowerId = 2;
  static constexpr int kBoostPowerId = 3;
  static constexpr int kMagnetPowerId = 5;

  // The meter has filled: make the active character's power ready.
  void CreateOrShowPower();
  // The player fires the ready power; ignored (the power stays ready) when a rule says no.
  void UsePower();
  // The meter empties and the power is gone.
  void LosePower();
  // The per-frame check, after the controller's own frame work. `realDeltaTime` is the
  // frame's unscaled time; nothing runs while the game is paused.
  void Step(float realDeltaTime);
  // Run start: a slow motion still running from the last run ends now.
  void OnRunStart();
  // The run resumes from a pause: true when slow motion should be back in force.
  bool IsSlowMotionRunning() const { return clocked_ != nullptr; }

  const std::shared_ptr<BasePower>& activePower() const { return activePower_; }

 private:
  bool MayFire(const BasePower& power) const;

  std::shared_ptr<BasePower> activePower_;
  // A fired power whose own clock still runs, kept stepping even once it has been lost.
  std::shared_ptr<BasePower> clocked_;
};
