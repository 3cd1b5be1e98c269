/*
 * Owns the one shared profile and works out from it the values that a run and the store use.
 * Create() comes first, building the built-in characters and then loading the save; Start()
 * follows with the objectives and the character order. Most figures pass through GetStatValue(),
 * which applies the purchased artifacts to a default. After a run, UpdateStatsForSession() and
 * UpdateCoinsPostSession() bank the results. Artifacts, powers, objectives and the current run are
 * reached through ProfileHooks, whose pointers may be null.
 */
#include "profile/game_profile.h"

#include <algorithm>
#include <cmath>

#include "common/kx.h"
#include "profile/profile_hooks.h"
#include "common/safe_math.h"

bool GameProfile::localProfileLoaded = false;
// Set by Create() before it loads, so it says nothing about success; localProfileLoaded is set at
// the end of Start().
bool GameProfile::hasAttemptedLoad = false;

namespace {

// The slot is made at first use and holds null until Create() fills it, so SharedInstance() can be
// called early and returns null.
std::unique_ptr<GameProfile>& SharedSlot() {
  static std::unique_ptr<GameProfile> profile;
  return profile;
}

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// How one value meets the running value; the percentage always scales the caller's default.
double ApplyStatValue(double running, double defaultValue, StatValueType type, double value) {
  // With a default of 10 and a running value of 12, Relative 3 gives 15, Absolute 3 gives 3 and
  // Percent 0.5 gives 17, because half of the 10 is added. CopyStatValue changes nothing here;
  // GetStatValue() deals with it for gemmed artifacts.
  switch (type) {
    case StatValueType::Relative: return running + value;
    case StatValueType::Absolute: return value;
    case StatValueType::Percent: return running + value * defaultValue;
    case StatValueType::CopyStatValue: return running;
  }
  return running;
}

}  // namespace

GameProfile* GameProfile::SharedInstance() { return SharedSlot().get(); }

GameProfile& GameProfile::Create() {
  // Destroys any earlier profile, so pointers to it must not be kept. The slot is filled before
  // the load below, so code that runs during the load already finds the new profile through
  // SharedInstance().
  SharedSlot() = std::make_unique<GameProfile>();
  GameProfile& profile = *SharedSlot();
  // The characters have to exist before the load, because a saved character record only updates
  // the unlock flag and the power of one that is already there.
  profile.SetUpDefaultCharacters();
  hasAttemptedLoad = true;
  profile.Deserialize();
  return profile;
}

void GameProfile::ResetForTests() {
  SharedSlot().reset();
  localProfileLoaded = false;
  hasAttemptedLoad = false;
  ProfileHooks::ResetForTests();
}

GameProfile::GameProfile() = default;

PlayerStats* GameProfile::FindPlayerStats(int playerId) {
  for (PlayerStats& player : Players) {
    if (player.playerId == playerId) return &player;
  }
  return nullptr;
}

PlayerStats& GameProfile::FindOrCreatePlayerStats(int playerId, bool allowDeserialize) {
  if (PlayerStats* found = FindPlayerStats(playerId)) return *found;
  // A load already in progress will bring the players; loading again from inside it would
  // apply the same files twice.
  if (allowDeserialize && !loading_) {
    Deserialize();
    // Searched again because the load may have brought this player.
    if (PlayerStats* found = FindPlayerStats(playerId)) return *found;
  }
  Players.emplace_back(playerId);
  // Characters belong to the profile and not to one player, so adding a player puts the whole set
  // back to its built-in state.
  SetUpDefaultCharacters();
  return Players.back();
}

// Gives a usable character in every case: an index out of range, such as -1, falls back to the
// first one, and an empty list to a spare kept in the profile.
CharacterStats& GameProfile::GetActiveCharacter() {
  if (Characters.empty()) return fallbackCharacter_;
  const int index = Player().activePlayerCharacter;
  if (index < 0 || static_cast<std::size_t>(index) >= Characters.size()) return Characters.front();
  return Characters[static_cast<std::size_t>(index)];
}

bool GameProfile::IsPowerEquipped(int powerID, int characterID) const {
  return std::any_of(Characters.begin(), Characters.end(), [&](const CharacterStats& character) {
    return character.characterId == characterID && character.powerID == powerID;
  });
}

// The priority is ten times the place in the order: {2, 0, 1} gives character 2 priority 0,
// character 0 priority 10 and character 1 priority 20. A character that is not named keeps the
// priority it had. A bad position is skipped but still uses up its place, and if one is named
// twice the later place wins.
void GameProfile::OrderCharacters() {
  for (std::size_t i = 0; i < CharacterOrder.size(); ++i) {
    const int position = CharacterOrder[i];
    if (position < 0 || static_cast<std::size_t>(position) >= Characters.size()) {
      KX::WARN("character order names position {0}, which no character holds", position);
      continue;
    }
    Characters[static_cast<std::size_t>(position)].SortPriority = SafeMath::SaturateToInt(10LL * static_cast<long long>(i));
  }
}

// Applies the artifacts one after another in the order of the purchased list, and that order
// matters, since an Absolute value discards what was gathered before it. From a default of 10,
// Percent 0.2 gives 12, then Absolute 8 gives 8, then Relative 3 gives 11. Without an artifact
// hook the default comes back unchanged.
double GameProfile::GetStatValue(StatType stat, double defaultValue) {
  double value = defaultValue;
  if (ProfileHooks::artifacts == nullptr) return value;
  PlayerStats& player = Player();
  for (int id : player.artifactsPurchased()) {
    const auto artifact = ProfileHooks::artifacts->FindArtifact(id);
    if (!artifact) continue;
    const int level = player.GetArtifactLevel(id);
    if (artifact->statType == stat) {
      value = ApplyStatValue(value, defaultValue, artifact->statValueType, artifact->ValueAtLevel(level));
    }
    // Not an alternative to the test above: a gemmed artifact whose two stats are the same counts
    // twice. With a default of 10, a level value of Percent 0.2 and a gem value of Percent 0.1
    // lead to 13.
    if (artifact->gemmedStatType == stat && Contains(player.artifactsGemmed, id)) {
      if (artifact->gemmedValueType == StatValueType::CopyStatValue) {
        // The artifact's level value becomes the result itself, whatever its own value type: a
        // running value of 12 and a level value of 3 give 3.
        value = artifact->ValueAtLevel(level);
      } else {
        value = ApplyStatValue(value, defaultValue, artifact->gemmedValueType, artifact->gemmedValue);
      }
    }
  }
  return value;
}

float GameProfile::GetMaxSpeed() { return static_cast<float>(GetStatValue(StatType::MaxSpeed, DefaultMaxSpeed)); }
float GameProfile::GetMinSpeed() { return static_cast<float>(GetStatValue(StatType::MinSpeed, DefaultMinSpeed)); }
float GameProfile::GetBoostDistance() { return static_cast<float>(GetStatValue(StatType::BoostDistance, DefaultBoostDistance)); }
float GameProfile::GetCoinMultiplierBoost() { return static_cast<float>(GetStatValue(StatType::CoinMultiplier, 1.0)); }
// Magnet, hypnosis and poof share one stat, so a single artifact changes all three. A Percent
// value scales each by its own default, while an Absolute one makes them equally long.
float GameProfile::GetMagnetDuration() {
  return static_cast<float>(GetStatValue(StatType::GeneralPowerDuration, DefaultMagnetDuration));
}
float GameProfile::GetHypnosisDuration() {
  return static_cast<float>(GetStatValue(StatType::GeneralPowerDuration, DefaultHypnosisDuration));
}
float GameProfile::GetPoofDuration() {
  return static_cast<float>(GetStatValue(StatType::GeneralPowerDuration, DefaultPoofDuration));
}
float GameProfile::GetShieldDurationBoost() { return static_cast<float>(GetStatValue(StatType::ShieldDuration, 10.0)); }
// The three head-start discounts share one stat and come back as price factors.
float GameProfile::GetHeadStartDiscount() { return static_cast<float>(GetStatValue(StatType::HeadStartDiscount, 0.0) + 1.0); }
float GameProfile::GetMegaHeadStartDiscount() { return GetHeadStartDiscount(); }
float GameProfile::GetEnvHeadStartDiscount() { return GetHeadStartDiscount(); }
float GameProfile::GetCoinMeterFillCount() {
  return static_cast<float>(GetStatValue(StatType::CoinMeterFillCount, DefaultCoinMeterFillCount));
}
float GameProfile::GetDoubleCoinsDistance() {
  return static_cast<float>(GetStatValue(StatType::DoubleCoinsDistance, DefaultDoubleCoinsDistance));
}
float GameProfile::GetTripleCoinsDistance() {
  return static_cast<float>(GetStatValue(StatType::TripleCoinsDistance, DefaultTripleCoinsDistance));
}
float GameProfile::GetGemChance() { return static_cast<float>(GetStatValue(StatType::GemChance, DefaultGemChance)); }
// The default is 0, so a Percent artifact adds nothing here, while a Relative value of 0.05 gives
// a chance of 0.1.
float GameProfile::GetMegaCoinBonusChance() { return static_cast<float>(2.0 * GetStatValue(StatType::GemChance, 0.0)); }
float GameProfile::GetHeadStartUpgradeDist() { return static_cast<float>(GetStatValue(StatType::HeadStartIncrease, 0.0)); }
float GameProfile::GetAcceleration() { return static_cast<float>(GetStatValue(StatType::Acceleration, DefaultAcceleration)); }
int GameProfile::GetMegaCoinValue() {
  return SafeMath::TruncateToInt(GetStatValue(StatType::MegaCoinValue, DefaultMegaCoinValue));
}

float GameProfile::GetCoinMeterFillRate() {
  const double value = GetStatValue(StatType::CoinMeterFillRate, 1.0);
  const int powerId = GetActiveCharacter().powerID;
  const int loaded = ProfileHooks::powers != nullptr ? ProfileHooks::powers->LoadedPowerCount() : 0;
  // Without a power hook the count is 0, so a power id from 0 up returns here before the hook is
  // used below. The plain 1.0 also leaves out what artifacts add to the rate.
  if (powerId >= loaded) return 1.0f;
  const float multiplier = ProfileHooks::powers->FillRateMultiplier(powerId).value_or(1.0f);
  return static_cast<float>(value * multiplier);
}

// Adds up level rewards, legendary rewards and the artifact stat, whose default is 10. At rank 4,
// level rewards of 1 and 2 and a legendary reward of 5 make 8, and with the default the result is
// 18. The cached field holds just the 8.
int GameProfile::GetPermanentScoreMultiplier() {
  // Started again from zero, or each call would add the same rewards once more.
  CachedMultiplierForLevelsAndLegendary = 0;
  PlayerStats& player = Player();
  if (ProfileHooks::objectives != nullptr) {
    const auto levels = ProfileHooks::objectives->Levels();
    const int lastCompleted = player.GetCurrentRank() - 1;
    // The current rank is still in progress, so rank 4 pays levels 1 to 3. Entry 0 is never
    // counted, and a rank beyond the table stops at the table's end.
    for (int level = 1; level <= lastCompleted && static_cast<std::size_t>(level) < levels.size(); ++level) {
      const LevelReward& reward = levels[static_cast<std::size_t>(level)];
      if (reward.type == RankRewardType::Multipliers) {
        CachedMultiplierForLevelsAndLegendary = SafeMath::SaturatingAdd(CachedMultiplierForLevelsAndLegendary, reward.value);
      }
    }
    for (const LegendaryReward& legendary : ProfileHooks::objectives->LegendaryRewards()) {
      if (legendary.type != RankRewardType::Multipliers) continue;
      // A reward that is earned but still waiting to be claimed does not count yet.
      if (!Contains(player.legendaryObjectivesEarned, legendary.id) || Contains(player.objectivesUnclaimed, legendary.id)) continue;
      CachedMultiplierForLevelsAndLegendary = SafeMath::SaturatingAdd(CachedMultiplierForLevelsAndLegendary, legendary.value);
    }
  }
  return SafeMath::SaturatingAdd(CachedMultiplierForLevelsAndLegendary,
                                     SafeMath::TruncateToInt(GetStatValue(StatType::ScoreMultplier, 10.0)));
}

int GameProfile::GetTemporaryScoreMultiplier() {
  // Summed in 64 bits so that the three parts cannot wrap before the result is held at the int
  // limits.
  const std::int64_t total = static_cast<std::int64_t>(ChallengeScoreMultiplier) +
                             SafeMath::TruncateToInt(GetStatValue(StatType::TemporaryScoreMultiplier, 0.0)) +
                             AdditionalScoreMultiplier;
  return SafeMath::SaturateToInt(total);
}

// The two parts are added, not multiplied: 18 permanent and 5 temporary give 23.
int GameProfile::GetScoreMultiplier() {
  return SafeMath::SaturateToInt(static_cast<std::int64_t>(GetPermanentScoreMultiplier()) + GetTemporaryScoreMultiplier());
}

int GameProfile::GetResurrectionCost() {
  if (ProfileHooks::run == nullptr) return 1;
  const auto runCost = ProfileHooks::run->ResurrectionCost();
  if (!runCost) return 1;
  // The stat is added to the cost, so a discount is a negative value: 5 with -2 gives 3. The
  // result never falls below 1, which is also the answer when no run supplies a cost.
  const std::int64_t cost =
      static_cast<std::int64_t>(*runCost) + SafeMath::TruncateToInt(GetStatValue(StatType::ResurrectionDiscount, 0.0));
  return std::max(1, SafeMath::SaturateToInt(cost));
}

// Relies on the caller having checked that the objectives hook is set. The id enters the unclaimed
// list once, but the announcement is made on each call that finds the target reached.
void GameProfile::CheckCompletedActivityObj(SessionActivityObjective& objective) {
  if (!objective.HasReachedTarget()) return;
  PlayerStats& player = Player();
  if (!Contains(player.objectivesUnclaimed, objective.Id())) player.objectivesUnclaimed.push_back(objective.Id());
  ProfileHooks::objectives->AnnounceActivityCompleted(objective.Id());
}

void GameProfile::UpdateActivityObjectivesForSession(int distance) {
  if (ProfileHooks::objectives == nullptr) return;
  const int previousBest = Player().bestDistanceScore;
  for (SessionActivityObjective* objective : ProfileHooks::objectives->ActivityObjectives()) {
    if (objective == nullptr || objective->IsFirstConditionComplete()) continue;
    if (objective->Kind() == ActivityKind::Activity4) {
      // A new distance record of at least 1000 m pays by how far it went, five times a day.
      if (distance >= 1000 && distance > previousBest && objective->RewardedCount() < 5) {
        // Each limit belongs to the higher tier: 4999 pays 500 coins, 5000 pays 1000 coins and
        // 10000 pays 1 gem.
        if (distance < 5000) {
          objective->SetReward(RankRewardType::Coins, 500);
        } else if (distance < 10000) {
          objective->SetReward(RankRewardType::Coins, 1000);
        } else {
          objective->SetReward(RankRewardType::Gems, 1);
        }
        // The reward is already set when the completion is announced. Once marked, the objective
        // is skipped at the top of the loop, so a later run cannot change its tier while the mark
        // stands.
        objective->MarkFirstConditionComplete();
        CheckCompletedActivityObj(*objective);
      } else {
        // A run that does not qualify puts the reward back to the lowest tier.
        objective->SetReward(RankRewardType::Coins, 500);
      }
    } else if (objective->Kind() == ActivityKind::Activity3) {
      if (distance >= 1500) {
        // Counts runs and not distance: a run of 1500 or of 9000 adds one step, a run of 1499 adds
        // none.
        objective->AddProgress(1);
        CheckCompletedActivityObj(*objective);
      }
    }
    ProfileHooks::objectives->SaveActivityObjectives();
  }
}

void GameProfile::UpdateStatsForSession(int score, int coins, int gems, int distance) {
  using SafeMath::SaturatingAdd;
  // Has to come before the records are updated below, because it compares this distance with the
  // previous best; afterwards no run could exceed it.
  UpdateActivityObjectivesForSession(distance);

  // Cleared at each run so that the flags describe this run alone. Equalling a record does not set
  // one, since the tests below ask for strictly more.
  IsBestScoreRecord = IsBestCoinScoreRecord = IsBestSpecialCurrencyScoreRecord = IsBestDistanceScoreRecord = false;
  PlayerStats& player = Player();
  player.lifetimePlays = SaturatingAdd(player.lifetimePlays, 1);
  player.lifetimeSpecialCurrency = SaturatingAdd(player.lifetimeSpecialCurrency, gems);
  player.lifetimeDistance = SaturatingAdd(player.lifetimeDistance, distance);

  if (score > player.bestScore) {
    player.bestScore = score;
    IsBestScoreRecord = true;
  }
  if (gems > player.bestSpecialCurrencyScore) {
    player.bestSpecialCurrencyScore = gems;
    IsBestSpecialCurrencyScoreRecord = true;
  }
  if (distance > player.bestDistanceScore) {
    player.bestDistanceScore = distance;
    IsBestDistanceScoreRecord = true;
  }
  // The coin record is kept by the post-run banking, not here.
  player.specialCurrencyCount = SaturatingAdd(player.specialCurrencyCount, gems);
  player.gameCenterNeedsUpdate = true;
}

int GameProfile::UpdateCoinsPostSession(int coins, bool updateLastRunCoinCount) {
  PlayerStats& player = Player();
  player.coinCount = SafeMath::SaturatingAdd(player.coinCount, coins);
  // A negative amount lowers the balance but leaves the lifetime total alone. The value returned
  // is the runner's coin total, not the new balance, and 0 when there is no run.
  if (coins > 0) player.lifetimeCoins = SafeMath::SaturatingAdd(player.lifetimeCoins, coins);
  return ProfileHooks::run != nullptr ? ProfileHooks::run->RunnerCoinTotal() : 0;
}

void GameProfile::Start() {
  if (ProfileHooks::objectives != nullptr) ProfileHooks::objectives->OnProfileStart(Player());
  // Replaces the priority read with the character set for those characters that the order names.
  OrderCharacters();
  localProfileLoaded = true;
}

// Empties the gear and artifact lists and resets each player. The characters are not rebuilt, so
// this loop leaves their unlock flags and powers as they are.
void GameProfile::Reset() {
  for (CharacterStats& character : Characters) {
    character.gearItems.clear();
    character.artifactItems.clear();
  }
  for (PlayerStats& player : Players) player.Reset();
}
