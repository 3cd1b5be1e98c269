#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "pickups/bonus_item.h"

// Where a collected gem flies: the HUD's camera space. Without a HUD a gem simply goes back
// to its pool.
class BonusItemHud {
 public:
  virtual ~BonusItemHud() = default;
  // The start of the flight for an item seen at `world` (viewport x and y, depth 1).
  virtual glm::vec3 GemFlightStart(const glm::vec3& world) const = 0;
  virtual glm::vec3 GemLabelPosition() const = 0;
  virtual void EmitCoinParticle() {}
  // The kind's image at the pickup's screen position, with the localised key.
  virtual void ShowPickupLabel(BonusItemType type, std::string_view labelKey, const glm::vec3& world) {}
};

// What a bonus item needs of the run in progress: the run layer implements it over the run
// controller, the runner and the profile, and registers it. Pickups sit below the run, so
// everything an item does to a run goes through here. Profile getters default to the
// profile's own defaults.
class BonusItemRunner {
 public:
  virtual ~BonusItemRunner() = default;

  static BonusItemRunner* Current() { return current_; }
  static void Register(BonusItemRunner* runner) { current_ = runner; }

  virtual bool IsPaused() const = 0;
  virtual bool IsDead() const = 0;
  virtual bool IsTutorialMode() const = 0;
  virtual bool IsOnBalloon() const = 0;
  virtual glm::vec3 CharacterModelPosition() const = 0;
  virtual bool HasBonusEffect(BonusItemType type) const = 0;
  virtual float DistanceTraveled() const = 0;
  virtual int CurrentEnvironmentSetId() const = 0;
  virtual bool HasCollectedCoinThisRun() const = 0;

  // Multiplied by the runner's score multiplier.
  virtual void AddScore(int points) = 0;
  virtual void AddCoinsToScore(int count) = 0;
  virtual void AddGemsToScore(int count) = 0;
  virtual void AddPointsToPowerMeter(float points) = 0;
  // The runner's delayed meter fill for a coin collected now.
  virtual void QueueMeterFill(const BonusItemHandle& item, bool wasCoin) = 0;
  virtual void StartVacuum(float seconds) = 0;
  virtual void StartBoost(float distance) = 0;
  virtual void StartPoof(float seconds) = 0;
  // The run's per-kind count of collected items.
  virtual void CountCollected(BonusItemType type) = 0;
  virtual void AddToGenericStat(std::string_view stat, float amount) = 0;
  virtual void SetGenericStat(std::string_view stat, float value) = 0;
  // The track's gem spacing penalty grows.
  virtual void AddGemSpacingPenalty(float distance) = 0;
  virtual void AddChanceToken() = 0;
  // The run statistics of laid items: coins by size, the other kinds by type.
  virtual void OnItemSpawned(BonusItemType type) {}

  virtual float GetMagnetDuration() const { return 10.0f; }
  virtual float GetBoostDistance() const { return 250.0f; }
  virtual float GetPoofDuration() const { return 10.0f; }
  virtual int GetGemValue() const { return 1; }
  virtual int GetMegaCoinValue() const { return 25; }
  virtual float GetMegaCoinBonusChance() const { return 0.0f; }
  virtual int GetScoreBonusPickupValue() const { return 2000; }

  virtual void PlayFX(std::string_view clip) {}
  // Authored effects by name: "grab", "scoreBonus".
  virtual void PlayEffect(std::string_view effect) {}
  virtual BonusItemHud* Hud() { return nullptr; }

 private:
  static inline BonusItemRunner* current_ = nullptr;
};
