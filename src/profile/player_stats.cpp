/*
 * Holds one player's progress and answers questions about it: what is owned, which rank is reached
 * and what can be afforded. Both constructors go through Reset, which sizes the inventories from
 * the catalogues, so the catalogue hooks should be in place before a player is built. Inventories
 * and heroes are addressed by id as a direct index, and ids out of range give neutral answers.
 * Hero data lives in the shared GameProfile, so a purchase changes both objects and then saves the
 * profile.
 */
#include "profile/player_stats.h"

#include <algorithm>

#include "profile/game_profile.h"
#include "common/safe_math.h"

namespace {

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Returns an empty list without an objectives hook, which sends both reward getters to their
// fallback.
std::vector<LevelReward> ObjectiveLevels() {
  return ProfileHooks::objectives != nullptr ? ProfileHooks::objectives->Levels() : std::vector<LevelReward>{};
}

// Ids index the inventory directly, so highest id 4 needs 5 slots, and -1, meaning no catalogue,
// needs none.
std::size_t SlotsUpTo(int highestId) { return highestId < 0 ? 0 : static_cast<std::size_t>(highestId) + 1; }

}  // namespace

PlayerStats::PlayerStats(int id) : playerId(id) { Reset(); }

PlayerStats::PlayerStats(const engine::Json& dict) {
  // Gives ReadRecord a fully initialised player with sized inventories to write into.
  Reset();
  ReadRecord(dict);
}

void PlayerStats::Reset() {
  // The inventories are sized to the catalogues, so those load first when still empty.
  int highestArtifact = -1;
  int highestConsumable = -1;
  if (ProfileHooks::artifacts != nullptr) {
    ProfileHooks::artifacts->EnsureLoaded();
    highestArtifact = ProfileHooks::artifacts->HighestArtifactId();
  }
  if (ProfileHooks::powers != nullptr) ProfileHooks::powers->EnsureLoaded();
  if (ProfileHooks::consumables != nullptr) {
    ProfileHooks::consumables->EnsureLoaded();
    highestConsumable = ProfileHooks::consumables->HighestConsumableId();
  }

  bestScore = bestCoinScore = bestSpecialCurrencyScore = bestDistanceScore = 0;
  lifetimePlays = lifetimeCoins = lifetimeSpecialCurrency = lifetimeDistance = 0;
  coinCount = defaultCoinCount;
  specialCurrencyCount = 0;
  activePlayerCharacter = 3;
  gameCenterNeedsUpdate = true;
  facebookLoginCoinsAwarded = false;
  abilitiesUsed = 0;
  previousScoreRank = -1;
  previousDistanceRank = -1;
  artifactLevels.assign(SlotsUpTo(highestArtifact), 0);
  artifactsGemmed.clear();
  artifactsDiscovered.clear();
  objectivesEarned.clear();
  legendaryObjectivesEarned.clear();
  objectivesUnclaimed.clear();
  environmentsVisited.clear();
  objectivesActive.clear();
  objectivesEarnedDuringRun.clear();
  // A fresh player already owns power 2, so IsPowerPurchased(2) holds before anything is bought.
  powersPurchased = {2};
  powersGemmed = {0};
  consumablesPurchasedQuantity.assign(SlotsUpTo(highestConsumable), 0);
  savedEnvSet = 4;
  // Both at -1 tells HasMajorOrMinorUpdateTakenPlace that no version was recorded yet.
  majorVersion = -1;
  minorVersion = -1;
  revisionVersion = 0;
  legendaryProgress.clear();
  lifetimeStats.clear();
  buffs.clear();
  randomSeed = 1;
  numberResurectsUsed = 0;
  numberChanceTokens = 0;
  numberChanceTokensThisRun = 0;
  objNeeded = 3;
  recordedOverTimeStats.clear();
}

// Derived from the levels on each call, in ascending id order: levels {0, 2, 1} give {1, 2}.
std::vector<int> PlayerStats::artifactsPurchased() const {
  std::vector<int> ids;
  for (std::size_t id = 0; id < artifactLevels.size(); ++id) {
    if (artifactLevels[id] > 0) ids.push_back(static_cast<int>(id));
  }
  return ids;
}

int PlayerStats::GetArtifactLevel(int artifactId) const {
  // An id beyond the inventory reads as level 0, so it counts as not bought.
  if (artifactId < 0 || static_cast<std::size_t>(artifactId) >= artifactLevels.size()) return 0;
  return artifactLevels[static_cast<std::size_t>(artifactId)];
}

bool PlayerStats::IsArtifactPurchased(int artifactId) const { return artifactId >= 0 && GetArtifactLevel(artifactId) > 0; }

bool PlayerStats::IsArtifactGemmed(int artifactId) const { return artifactId >= 0 && Contains(artifactsGemmed, artifactId); }

bool PlayerStats::IsPowerPurchased(int powerId) const { return Contains(powersPurchased, powerId); }

// Ranks start at 1 and rise every objNeeded objectives: with 3 per rank, 7 earned gives 1 + 7 / 3
// = 3. The fallback to 1 prevents division by zero.
int PlayerStats::GetCurrentRank() const {
  const int perRank = objNeeded > 0 ? objNeeded : 1;
  return SafeMath::SaturatingAdd(1, static_cast<int>(objectivesEarned.size()) / perRank);
}

// The remainder of the same division, from 0 up to but not including 1: 7 earned at 3 per rank
// gives 1/3.
float PlayerStats::GetCurrentRankProgress() const {
  const int perRank = objNeeded > 0 ? objNeeded : 1;
  return static_cast<float>(static_cast<int>(objectivesEarned.size()) % perRank) / static_cast<float>(perRank);
}

// The level is a zero-based index into the list. Out of range this gives Coins and the quantity
// getter below gives 0, which together mean no reward.
RankRewardType PlayerStats::GetRankRewardTypeForLevel(int level) const {
  const auto levels = ObjectiveLevels();
  if (level < 0 || static_cast<std::size_t>(level) >= levels.size()) return RankRewardType::Coins;
  return levels[static_cast<std::size_t>(level)].type;
}

int PlayerStats::GetRankRewardQuanityOrItemForLevel(int level) const {
  const auto levels = ObjectiveLevels();
  if (level < 0 || static_cast<std::size_t>(level) >= levels.size()) return 0;
  return levels[static_cast<std::size_t>(level)].value;
}

// Only the first counter is spent by PopChanceToken; the second keeps counting what was gained,
// even after tokens are used.
void PlayerStats::AddChanceToken() {
  numberChanceTokens = SafeMath::SaturatingAdd(numberChanceTokens, 1);
  numberChanceTokensThisRun = SafeMath::SaturatingAdd(numberChanceTokensThisRun, 1);
}

bool PlayerStats::PopChanceToken() {
  if (numberChanceTokens <= 0) return false;
  --numberChanceTokens;
  return true;
}

bool PlayerStats::CanAffordResurrect() const {
  const int cost = GameProfile::SharedInstance() != nullptr ? GameProfile::SharedInstance()->GetResurrectionCost() : 1;
  const int runGems = ProfileHooks::run != nullptr ? ProfileHooks::run->GemsCollectedThisRun() : 0;
  // Gems picked up in the current run count too: cost 3 is covered by a balance of 1 plus 2 from
  // the run. The sum is 64-bit so large balances cannot overflow.
  return static_cast<std::int64_t>(cost) <= static_cast<std::int64_t>(specialCurrencyCount) + runGems;
}

bool PlayerStats::IsHeroPurchased(int id) const {
  const auto* profile = GameProfile::SharedInstance();
  if (profile == nullptr || id < 0 || static_cast<std::size_t>(id) >= profile->Characters.size()) return false;
  return profile->Characters[static_cast<std::size_t>(id)].unlocked;
}

bool PlayerStats::CanAffordHero(int id) const {
  const auto* profile = GameProfile::SharedInstance();
  if (profile == nullptr || id < 0 || static_cast<std::size_t>(id) >= profile->Characters.size()) return false;
  const CharacterStats& hero = profile->Characters[static_cast<std::size_t>(id)];
  const int cost = hero.GetFinalCost();
  // A negative cost has to be refused here, as any balance of zero or more would pass the
  // comparison below. A cost of 0 is affordable with an empty balance.
  if (hero.unlocked || cost < 0) return false;
  const int balance = hero.unlockCostType == CostType::Coin ? coinCount : specialCurrencyCount;
  return balance >= cost;
}

void PlayerStats::PurchaseHero(int id) {
  // Also covers a missing profile and a bad id, so the lines below use both unchecked. A refused
  // purchase changes nothing.
  if (!CanAffordHero(id)) return;
  auto* profile = GameProfile::SharedInstance();
  CharacterStats& hero = profile->Characters[static_cast<std::size_t>(id)];
  hero.unlocked = true;
  // Widened before abs, because the absolute value of the lowest int does not fit in an int.
  const std::int64_t price = std::abs(static_cast<std::int64_t>(hero.GetFinalCost()));
  // A reference, so the price comes off the same currency CanAffordHero checked.
  int& balance = hero.unlockCostType == CostType::Coin ? coinCount : specialCurrencyCount;
  balance = SafeMath::SaturatingAdd(balance, -price);
  // Saved after both changes, so the file does not show the hero unlocked with the price unpaid.
  profile->Serialize();
}

// Creates the entry on first use and pads a short one with zeros, so callers can index up to
// kLifetimeStatCount - 1. A longer entry is not cut.
std::vector<float>& PlayerStats::LifetimeStatsFor(int environmentId) {
  auto& entry = lifetimeStats[environmentId];
  if (entry.size() < static_cast<std::size_t>(kLifetimeStatCount)) entry.resize(kLifetimeStatCount, 0.0f);
  return entry;
}
