#pragma once

#include <string_view>

// What powers, consumables and the bonus bar need of the run: the run layer implements it
// over the run controller, the runner and the HUD, and registers it with `PowerHost::Register`.
// Pickups sit below the run, so everything they do to a run goes through here.
class PowerHost {
 public:
  virtual ~PowerHost() = default;

  // The shared host of the run in progress; nothing between runs or in the menus.
  static PowerHost* Current() { return current_; }
  static void Register(PowerHost* host) { current_ = host; }

  // Run and runner state.
  virtual bool HasRunner() const = 0;
  virtual bool IsPaused() const = 0;
  virtual bool IsDying() const = 0;
  virtual bool IsDead() const = 0;
  virtual bool IsFalling() const = 0;
  // On the balloon, or playing its exit or failed-exit animation.
  virtual bool IsOnBalloonOrLeavingIt() const = 0;
  virtual bool IsOnBalloon() const = 0;
  virtual bool IsOnTransitionTunnel() const = 0;
  virtual bool IsTutorialRun() const = 0;
  virtual float DistanceTraveled() const = 0;

  // Runner effects.
  virtual bool HasBoost() const = 0;
  virtual bool HasSuperBoost() const = 0;
  virtual bool HasVacuum() const = 0;
  virtual bool HasPoof() const = 0;
  virtual bool HasShield() const = 0;
  virtual float ModifiedMaxRunVelocity() const = 0;
  virtual void StartBoost(float distance) = 0;
  virtual void SetSuperBoost(bool on) = 0;
  virtual void StartVacuum(float seconds) = 0;
  virtual void StartPoof(float seconds) = 0;
  virtual void StartShield() = 0;
  virtual void SetShieldDuration(float seconds) = 0;
  virtual void StartNoStumble() = 0;
  virtual void StartFastTravel(int destinationEnvironmentSetId) = 0;
  // Slow motion: the global time scale goes to 0.5 and back to 1.
  virtual void Hypnotize(float seconds) = 0;
  virtual void UnHypnotize() = 0;
  virtual float TimeScale() const = 0;
  // The meter takes no points for this many seconds of game time.
  virtual void SetPowerUsed(float seconds) = 0;
  // Sends "Kill" to everything on the pieces ahead, up to `reach` along the track.
  virtual void StartWandSweep(float reach) = 0;

  // Score and balances of the run.
  virtual void AddCoinsToScore(int count) = 0;
  virtual void AddGemsToScore(int count) = 0;
  virtual void AddScore(int points) = 0;
  // The runner's multiplier of this run grows at once (the bonus multiplier bought for it).
  virtual void RaiseScoreMultiplier(int amount) = 0;

  // The coin meter.
  virtual float CoinCountForBonus() const = 0;
  virtual int CoinCountForBonusThreshold() const = 0;
  virtual void AnimateCoinMeter(float seconds) = 0;
  virtual void ResetCoinCountForBonus() = 0;
  virtual void ShowPowerReady() = 0;   // blinking icon and full meter
  virtual void FadePowerGlow() = 0;
  virtual void SetUpUpgradeData() = 0;  // coin-doubling distances from the profile

  // Tutorial and presentation.
  virtual void MarkTutorialPowerUsed() = 0;  // advances the tutorial when it waits for a power
  virtual void HideAbilityTutorialPrompt() = 0;
  // The bonus-bar tutorial is over: the runner gets its speed back.
  virtual void EndBarTutorial() = 0;
  virtual void PlaySound(std::string_view clip) = 0;
  // Authored effects by name: "grab", "scoreBonus", "wand".
  virtual void PlayEffect(std::string_view effect) = 0;

 private:
  static inline PowerHost* current_ = nullptr;
};
