#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The statistics an objective can watch. The numbers index the hub's run totals; the first
// 25 also have lifetime totals, and the last one is only a count.
enum class ObjectiveType {
  CollectCoins, Distance, Score, CollectPowerups, CollectSpecialCurrency, Resurrects, CoinMeterFills,
  ModifierLevelDoubleCoins, ModifierLevelMagician, ModifierLevelEnchanter, ModifierLevelBargainHunter,
  ModifierLevelLuck, ModifiersMaxed, UseConsumableHeadStart, UseConsumableMegaHeadStart,
  UseConsumableStumbleProof, UseConsumableThirdEye, UseConsumableMultiplier, PaidDestinyCard, FastTraveled,
  UnlockArtifacts, UseAllInGamePowerups, UseEverything, EnvironmentsVisitedAllTime,
  EnvironmentsVisitedSingleRun, LifetimeObjectivesCount, UnlockPowerups, UnlockCharacters, UnlockConsumables,
  EnvironmentSwitch, UseAbility, EmbueModifier, PassAnObstacle, PassTheWitch, PassTheBaboon,
  PassTheSnapDragons, PassTheTombstones, PassTheVorkies, PassTheCornfields, ReachLocation, ExitLocation,
  DistanceWithoutCoins, DistanceWithoutPowerups, DistanceWithoutStumble, DistanceWithoutArtifacts,
  DistanceWithoutTransition, PickupCollectedPenniesFromHeaven, PickupCollectedMagicMagnet,
  PickupCollectedPoof, PickupCollectedKestorsFavor, PickupCollectedScoreMultiplier, JumpOverPassed,
  SlideUnderPassed, BalloonModeEntered, UsedDestinyCard, PowerupUsedPoof, PowerupUsedMagnet,
  PowerupUsedBoost, PowerupUsedMagicWand, PowerupUsedHypnosis, PowerupUsedApprentice, BalloonModeFinished,
  PassGap, UsePowerupOtherThanShield, UseConsumable, TravelFromEnv1, TravelFromEnv2, TravelFromEnv3,
  TravelFromEnv4, TravelFromEnv5, Activity1, Activity2, Activity3, Activity4, TotalObjectivesCount,
};

enum class ObjectiveTimeType { PerRun, OverTime, LifeTime };

enum class ObjectiveFilterType {
  None, WithoutCoins, WithoutPowerups, WithoutStumble, WithoutArtifacts, WithoutTransition,
  PenniesFromHeavenOnly, MagicMagnetOnly, PoofOnly, KestorsFavorOnly, ScoreMultiplierOnly, JumpOverOnly,
  SlideUnderOnly, DodgeOnly, Fernholt, Ambertrail, DarkForest, Global, BalloonMode,
};

enum class ConditionRegionType { Any, Fernholm, Ambertrail, DarkForest };

enum class ObjectiveCategory { Coin, Collection, Discovery, Distance, Lifetime, Obstacles, Purchases, Score, Skill };

enum class ObjectiveDifficulty {
  Difficulty1 = 1, Difficulty2, Difficulty3, Difficulty4, Difficulty5, Difficulty6, Difficulty7,
};

// Statistics with run totals (everything but the count at the end).
inline constexpr std::size_t kObjectiveStatCount = static_cast<std::size_t>(ObjectiveType::TotalObjectivesCount);
// Every value of ObjectiveType, the count included.
inline constexpr std::size_t kObjectiveTypeCount = kObjectiveStatCount + 1;
// Statistics that also keep lifetime totals (CollectCoins .. EnvironmentsVisitedSingleRun).
inline constexpr std::size_t kObjectiveLifetimeStatCount = 25;

// Names of the enumeration members as the data files and the save file spell them. Name(value)
// gives "" for a value outside the table; Parse gives nothing for a text that names no member.
template <typename E>
struct EnumNames;

#define AMBERTRAIL_ENUM_NAMES(E, first, count)                                 \
  template <>                                                                  \
  struct EnumNames<E> {                                                        \
    static constexpr int kFirst = first;                                       \
    static const std::array<std::string_view, count>& Table();                 \
  };

AMBERTRAIL_ENUM_NAMES(ObjectiveType, 0, kObjectiveTypeCount)
AMBERTRAIL_ENUM_NAMES(ObjectiveTimeType, 0, 3)
AMBERTRAIL_ENUM_NAMES(ObjectiveFilterType, 0, 19)
AMBERTRAIL_ENUM_NAMES(ConditionRegionType, 0, 4)
AMBERTRAIL_ENUM_NAMES(ObjectiveCategory, 0, 9)
AMBERTRAIL_ENUM_NAMES(ObjectiveDifficulty, 1, 7)

#undef AMBERTRAIL_ENUM_NAMES

template <typename E>
std::string_view EnumName(E value) {
  const auto& table = EnumNames<E>::Table();
  const int index = static_cast<int>(value) - EnumNames<E>::kFirst;
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return {};
  return table[static_cast<std::size_t>(index)];
}

template <typename E>
std::optional<E> ParseEnumName(std::string_view text) {
  const auto& table = EnumNames<E>::Table();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i] == text) return static_cast<E>(static_cast<int>(i) + EnumNames<E>::kFirst);
  }
  return std::nullopt;
}

// The statistic's index into the run totals, or -1 for a value that has none.
inline int StatIndex(ObjectiveType type) {
  const int index = static_cast<int>(type);
  return index >= 0 && static_cast<std::size_t>(index) < kObjectiveStatCount ? index : -1;
}
