#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "profile/buff.h"
#include "profile/profile_hooks.h"
#include "profile/stat_types.h"

// One player's statistics, balances and inventory; saved whole with the profile.
class PlayerStats {
 public:
  static constexpr int Version = 1;
  static constexpr int defaultCoinCount = 1500;
  static constexpr int HeadStartCost = 2500;
  static constexpr int MegaHeadStartCost = 5000;
  static constexpr int EnvHeadStartCost = 7500;

  explicit PlayerStats(int id);
  // Reads a saved player record; a record without a version of 1 or more leaves the defaults.
  explicit PlayerStats(const engine::Json& dict);

  int playerId = 1;
  int bestScore = 0;
  int bestCoinScore = 0;
  int bestSpecialCurrencyScore = 0;
  int bestDistanceScore = 0;
  int lifetimePlays = 0;
  int lifetimeCoins = 0;
  int lifetimeSpecialCurrency = 0;
  int lifetimeDistance = 0;
  int coinCount = defaultCoinCount;
  int specialCurrencyCount = 0;
  int activePlayerCharacter = 3;
  bool gameCenterNeedsUpdate = true;
  bool facebookLoginCoinsAwarded = false;
  int abilitiesUsed = 0;
  int previousScoreRank = -1;
  int previousDistanceRank = -1;
  std::vector<int> artifactLevels;
  std::vector<int> artifactsGemmed;
  std::vector<int> artifactsDiscovered;
  std::vector<int> objectivesEarned;
  std::vector<int> legendaryObjectivesEarned;
  std::vector<int> objectivesUnclaimed;
  std::vector<int> environmentsVisited;
  std::vector<std::shared_ptr<ProfileObjective>> objectivesActive;  // null: an empty slot
  std::vector<std::string> objectivesEarnedDuringRun;
  std::vector<int> powersPurchased{2};
  std::vector<int> powersGemmed{0};
  std::vector<int> consumablesPurchasedQuantity;
  int savedEnvSet = 4;
  int majorVersion = -1;
  int minorVersion = -1;
  int revisionVersion = 0;
  std::map<int, int> legendaryProgress;
  std::map<int, std::vector<float>> lifetimeStats;  // environment id -> one value per lifetime stat
  std::vector<Buff> buffs;
  int randomSeed = 1;
  int numberResurectsUsed = 0;
  int numberChanceTokens = 0;
  int numberChanceTokensThisRun = 0;
  int objNeeded = 3;
  std::map<int, int> recordedOverTimeStats;

  void Reset();
  engine::Json ToDict() const;

  // Ascending ids of the artifacts bought at level 1 or more.
  std::vector<int> artifactsPurchased() const;
  int GetArtifactLevel(int artifactId) const;
  bool IsArtifactPurchased(int artifactId) const;
  bool IsArtifactGemmed(int artifactId) const;
  bool IsPowerPurchased(int powerId) const;
  int GetGemCount() const { return specialCurrencyCount; }

  int GetCurrentRank() const;
  float GetCurrentRankProgress() const;
  RankRewardType GetRankRewardTypeForLevel(int level) const;
  int GetRankRewardQuanityOrItemForLevel(int level) const;

  void AddChanceToken();
  bool PopChanceToken();
  int GetNumberChanceTokens() const { return numberChanceTokens; }

  bool CanAffordResurrect() const;
  bool IsHeroPurchased(int id) const;
  bool CanAffordHero(int id) const;
  void PurchaseHero(int id);

  // The lifetime entry of an environment, created with zeros when missing.
  std::vector<float>& LifetimeStatsFor(int environmentId);

 private:
  void ReadRecord(const engine::Json& dict);
};
