#pragma once

#include <optional>
#include <string_view>

// The tuning values an artifact can change and the getters read.
enum class StatType {
  MaxSpeed = 0,
  HeadStart = 1,
  BoostDistance = 2,
  MinSpeed = 3,
  CoinMultiplier = 4,
  ScoreMultplier = 5,
  TemporaryScoreMultiplier = 6,
  MagnetDuration = 7,
  ResurrectionDiscount = 8,
  HeadStartDiscount = 9,
  MegaHeadStartDiscount = 10,
  ShieldDuration = 11,
  DoubleCoinsDistance = 12,
  TripleCoinsDistance = 13,
  PoofDuration = 14,
  GemChance = 15,
  GemValue = 16,
  Acceleration = 17,
  CoinMeterFillRate = 18,
  MegaCoinValue = 19,
  LuckIncrease = 20,
  GeneralPowerDuration = 21,
  DistanceBetweenBonusItems = 22,
  CoinMeterFillCount = 23,
  HeadStartIncrease = 24,
  None = 25,
  Total = 26,
};

// How an artifact's value meets the running value.
enum class StatValueType { Percent = 0, Absolute = 1, Relative = 2, CopyStatValue = 3 };

// What completing an objective level (or a legendary objective) gives.
enum class RankRewardType {
  Coins = 0,
  Gems = 1,
  Multipliers = 2,
  HeadStartConsumables = 3,
  ExtraMultiplierConsumables = 4,
  NoStumbleConsumables = 5,
  ThirdEyeConsumables = 6,
  MegaHeadStartConsumables = 7,
};

// Currencies a price can be paid in; every type but Coin is paid in gems.
enum class CostType { Coin = 0, Special = 1, GetCoinsBack = 3, Total = 4 };

// Enumerations travel as their names in every record.
std::string_view StatTypeName(StatType type);
std::optional<StatType> StatTypeFromName(std::string_view name);
std::string_view StatValueTypeName(StatValueType type);
std::optional<StatValueType> StatValueTypeFromName(std::string_view name);
std::string_view RankRewardTypeName(RankRewardType type);
std::optional<RankRewardType> RankRewardTypeFromName(std::string_view name);
std::string_view CostTypeName(CostType type);
std::optional<CostType> CostTypeFromName(std::string_view name);

// The statistics that keep lifetime totals, in their numeric order; a lifetime entry holds
// one value per name.
inline constexpr int kLifetimeStatCount = 25;
std::string_view LifetimeStatName(int index);
std::optional<int> LifetimeStatIndexFromName(std::string_view name);
