#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "pickups/power_host.h"
#include "pickups/power_meter.h"

class GameController;
class GamePlayer;

// The run as the powers, the consumables, the bonus bar and the coin meter see it: every
// request lands on the run controller, the runner or the runner's timed effects. Without
// effects the runner's own simple flags stand in.
class RunPowerHost : public PowerHost, public PowerMeterHost {
 public:
  RunPowerHost(GameController& controller, GamePlayer& runner);

  // The wand's sweep along the track ahead; without one nothing ahead is hit.
  std::function<void(float reach)> onWandSweep;

  // PowerHost: run and runner state.
  bool HasRunner() const override { return true; }
  bool IsPaused() const override;
  bool IsDying() const override;
  bool IsDead() const override;
  bool IsFalling() const override;
  bool IsOnBalloonOrLeavingIt() const override { return IsOnBalloon(); }
  bool IsOnBalloon() const override;
  bool IsOnTransitionTunnel() const override;
  bool IsTutorialRun() const override;
  float DistanceTraveled() const override;

  // PowerHost: runner effects.
  bool HasBoost() const override;
  bool HasSuperBoost() const override;
  bool HasVacuum() const override;
  bool HasPoof() const override;
  bool HasShield() const override;
  float ModifiedMaxRunVelocity() const override;
  void StartBoost(float distance) override;
  void SetSuperBoost(bool on) override;
  void StartVacuum(float seconds) override;
  void StartPoof(float seconds) override;
  void StartShield() override;
  void SetShieldDuration(float seconds) override;
  void StartNoStumble() override;
  void StartFastTravel(int destinationEnvironmentSetId) override;
  void Hypnotize(float seconds) override;
  void UnHypnotize() override;
  float TimeScale() const override;
  void SetPowerUsed(float seconds) override;
  void StartWandSweep(float reach) override;

  // PowerHost: score and balances.
  void AddCoinsToScore(int count) override;
  void AddGemsToScore(int count) override;
  void AddScore(int points) override;
  void RaiseScoreMultiplier(int amount) override;

  // PowerHost: the coin meter.
  float CoinCountForBonus() const override;
  int CoinCountForBonusThreshold() const override;
  // The meter's look goes to the run's HUD, when there is one.
  void AnimateCoinMeter(float seconds) override { AnimateCoinMeter(seconds, 0.0f); }
  void ResetCoinCountForBonus() override;
  void ShowPowerReady() override;
  void FadePowerGlow() override;
  void SetUpUpgradeData() override;

  // PowerHost: tutorial and presentation.
  void MarkTutorialPowerUsed() override;
  void HideAbilityTutorialPrompt() override;
  void EndBarTutorial() override;
  void PlaySound(std::string_view clip) override;
  void PlayEffect(std::string_view effect) override;

  // PowerMeterHost.
  float GameTime() const override;
  float CoinMeterFillRate() const override;
  int ScoreMultiplier() const override;
  void CreateOrShowPower() override;
  void AddScoreDirect(std::int32_t points) override;
  void AddToGenericStat(std::string_view stat, float amount) override;
  void SetPowerProgress(float fraction) override;
  void AnimateCoinMeter(float seconds, float endValue) override;

 private:
  GameController& controller_;
  GamePlayer& runner_;
};
