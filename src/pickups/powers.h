#pragma once

#include "pickups/ability_used.h"
#include "pickups/base_power.h"

// The nine powers. Each states its defaults; the catalogue record overrides them.

// Powers whose effect runs on the runner for a while; they stay on while it runs.
class DurationPower : public BasePower {
 public:
  bool update() override;

 protected:
  virtual bool EffectRunning() const = 0;
};

class InstaBoostPower : public DurationPower {
 public:
  InstaBoostPower();
  void activate() override;

 protected:
  bool EffectRunning() const override;
};

class InstaMagnetPower : public DurationPower {
 public:
  InstaMagnetPower();
  void activate() override;

 protected:
  bool EffectRunning() const override;
};

class InstaPoofPower : public DurationPower {
 public:
  InstaPoofPower();
  void activate() override;

 protected:
  bool EffectRunning() const override;
};

// Slow motion, timed on its own clock in real seconds so neither the halved time scale nor a
// pause in the middle changes how long it lasts; firing it again restarts the clock, so an
// older end never cuts the newer slow motion short.
class InstaHypnosis : public DurationPower {
 public:
  InstaHypnosis();
  void activate() override;
  bool tickClock(float realDeltaTime) override;
  float RealTimeLeft() const { return realTimeLeft_; }

 protected:
  bool EffectRunning() const override { return realTimeLeft_ > 0.0f; }

 private:
  float realTimeLeft_ = 0.0f;
};

class InstaShieldPower : public DurationPower {
 public:
  InstaShieldPower();
  void activate() override;

 protected:
  bool EffectRunning() const override;
};

// Powers that act once: the first check after firing ends them.
class InstantPower : public BasePower {
 public:
  bool update() override;
};

class InstaCoinBonus : public InstantPower {
 public:
  InstaCoinBonus();
  void activate() override;
};

class InstaGemBonus : public InstantPower {
 public:
  InstaGemBonus();
  void activate() override;
};

class InstaScoreBonus : public InstantPower {
 public:
  InstaScoreBonus();
  void activate() override;
};

class InstaMagicWandPower : public BasePower {
 public:
  // The sweep reaches this far along the track ahead of the runner.
  static constexpr float kWandReach = 35.0f;

  InstaMagicWandPower();
  void activate() override;
  // The wand is spent the moment it is waved; its sweep runs on by itself.
  bool update() override { return false; }
};

// Marks a power's ability bit for the run and the player's lifetime; the first use ever
// counts towards "use everything".
void MarkPowerAbility(AbilityUsed flag);
