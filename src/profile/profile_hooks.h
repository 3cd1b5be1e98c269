#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "profile/stat_types.h"

class PlayerStats;

// The profile sits below the catalogues, the objectives and the run. What it needs from them
// comes through these small interfaces, which the owning layers register at start-up. With
// nothing registered every catalogue is empty and every answer is the profile's default.

// What one artifact does to the tuning values (the catalogue entry, seen from the profile).
struct ArtifactStatEffect {
  StatType statType = StatType::Total;
  StatValueType statValueType = StatValueType::Percent;
  std::array<double, 5> levelValues{};  // levels 1 to 5
  StatType gemmedStatType = StatType::Total;
  StatValueType gemmedValueType = StatValueType::Percent;
  double gemmedValue = 0.0;

  double ValueAtLevel(int level) const {
    return level >= 1 && level <= 5 ? levelValues[static_cast<std::size_t>(level - 1)] : 0.0;
  }
};

class ArtifactCatalogue {
 public:
  virtual ~ArtifactCatalogue() = default;
  virtual void EnsureLoaded() = 0;
  // -1 when the catalogue is empty; the player's level list holds one slot per id up to it.
  virtual int HighestArtifactId() const = 0;
  virtual std::optional<ArtifactStatEffect> FindArtifact(int artifactId) const = 0;
};

class PowerCatalogue {
 public:
  virtual ~PowerCatalogue() = default;
  virtual void EnsureLoaded() = 0;
  virtual int LoadedPowerCount() const = 0;
  // Nothing when no loaded power has that id.
  virtual std::optional<float> FillRateMultiplier(int powerId) const = 0;
};

class ConsumableCatalogue {
 public:
  virtual ~ConsumableCatalogue() = default;
  virtual void EnsureLoaded() = 0;
  virtual int HighestConsumableId() const = 0;  // -1 when empty
};

// An objective held in one of the player's slots; the objectives layer's record implements it.
class ProfileObjective {
 public:
  virtual ~ProfileObjective() = default;
  virtual int Id() const = 0;
  virtual engine::Json ToDict() const = 0;
};

// The daily activity objective as the end-of-run accounting sees it.
enum class ActivityKind { Activity3, Activity4, Other };

class SessionActivityObjective {
 public:
  virtual ~SessionActivityObjective() = default;
  virtual int Id() const = 0;
  virtual ActivityKind Kind() const = 0;
  virtual bool IsFirstConditionComplete() const = 0;
  virtual int RewardedCount() const = 0;
  virtual void SetReward(RankRewardType type, int value) = 0;
  virtual void MarkFirstConditionComplete() = 0;
  virtual void AddProgress(int amount) = 0;
  virtual bool HasReachedTarget() const = 0;
};

struct LevelReward {
  RankRewardType type = RankRewardType::Coins;
  int value = 0;
};

struct LegendaryReward {
  int id = -1;
  RankRewardType type = RankRewardType::Coins;
  int value = 0;
};

class ObjectiveHooks {
 public:
  virtual ~ObjectiveHooks() = default;
  // Loads the regular and legendary definitions when they are still empty.
  virtual void EnsureDefinitionsLoaded() = 0;
  // The slot record for a saved objective, or nothing (an empty slot) when no loaded
  // definition has its id.
  virtual std::shared_ptr<ProfileObjective> ReadActiveObjective(const engine::Json& dict) = 0;
  virtual void RecordLegendaryProgress(PlayerStats& player) = 0;
  virtual std::vector<LevelReward> Levels() const = 0;
  virtual std::vector<LegendaryReward> LegendaryRewards() const = 0;
  virtual std::vector<SessionActivityObjective*> ActivityObjectives() = 0;
  virtual void SaveActivityObjectives() = 0;
  virtual void AnnounceActivityCompleted(int objectiveId) = 0;
  // Start of the profile: catalogues loaded, slots refilled, legendary progress evaluated.
  virtual void OnProfileStart(PlayerStats& player) = 0;
};

// Facts of the run in progress, from the run controller and the runner.
class RunHooks {
 public:
  virtual ~RunHooks() = default;
  virtual std::optional<int> ResurrectionCost() const = 0;  // nothing without a run controller
  virtual int GemsCollectedThisRun() const = 0;
  virtual int RunnerCoinTotal() const = 0;
  virtual std::optional<int> EnvironmentSetInForce() const = 0;
};

// Facts of the application and the device.
class AppHooks {
 public:
  virtual ~AppHooks() = default;
  virtual std::string VersionString() const = 0;
  virtual bool IsDeviceLowEnd() const = 0;
  virtual void ForceHiResNotPresent() = 0;
};

// The registered hooks (a service locator for the layers above). Pointers are not owned;
// the registering layer keeps them alive for the life of the process.
class ProfileHooks {
 public:
  static ArtifactCatalogue* artifacts;
  static PowerCatalogue* powers;
  static ConsumableCatalogue* consumables;
  static ObjectiveHooks* objectives;
  static RunHooks* run;
  static AppHooks* app;

  static void ResetForTests();
  // The application's version text, "0.1.0" style, from the registered hook or the build.
  static std::string VersionString();
};
