#pragma once

#include <string_view>

#include "pickups/bonus_item_runner.h"

class GameController;
class GamePlayer;

// The run as a bonus item on the track sees it: where the runner's chest is, which effects
// pull or protect it, and where a collected item's coins, gems, points and effects go.
// Tuning values come from the profile's getters (so bought artifacts apply), or the defaults
// without a profile.
class RunBonusItemRunner : public BonusItemRunner {
 public:
  RunBonusItemRunner(GameController& controller, GamePlayer& runner);

  BonusItemHud* HudView = nullptr;
  // Chance tokens picked up this run.
  int ChanceTokensThisRun = 0;

  bool IsPaused() const override;
  bool IsDead() const override;
  bool IsTutorialMode() const override;
  bool IsOnBalloon() const override;
  glm::vec3 CharacterModelPosition() const override;
  bool HasBonusEffect(BonusItemType type) const override;
  float DistanceTraveled() const override;
  int CurrentEnvironmentSetId() const override;
  bool HasCollectedCoinThisRun() const override;

  void AddScore(int points) override;
  void AddCoinsToScore(int count) override;
  void AddGemsToScore(int count) override;
  void AddPointsToPowerMeter(float points) override;
  void QueueMeterFill(const BonusItemHandle& item, bool wasCoin) override;
  void StartVacuum(float seconds) override;
  void StartBoost(float distance) override;
  void StartPoof(float seconds) override;
  void CountCollected(BonusItemType type) override;
  void AddToGenericStat(std::string_view stat, float amount) override;
  void SetGenericStat(std::string_view stat, float value) override;
  void AddGemSpacingPenalty(float distance) override;
  void AddChanceToken() override;

  float GetMagnetDuration() const override;
  float GetBoostDistance() const override;
  float GetPoofDuration() const override;
  int GetMegaCoinValue() const override;
  float GetMegaCoinBonusChance() const override;
  int GetScoreBonusPickupValue() const override;

  void PlayFX(std::string_view clip) override;
  void PlayEffect(std::string_view effect) override;
  BonusItemHud* Hud() override { return HudView; }

 private:
  GameController& controller_;
  GamePlayer& runner_;
};
