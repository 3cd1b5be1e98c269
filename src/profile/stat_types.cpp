/*
 * Converts enumerations to their text names and back through constant tables. The enum types use
 * tables of value and name pairs, which NameOf and ValueOf search in opposite directions. Lifetime
 * statistics are plain numbers, so their names sit in an array where position is the number. An
 * unknown value gives an empty view and an unknown name gives nullopt, so callers must handle
 * both.
 */
#include "profile/stat_types.h"

#include <array>
#include <utility>

namespace {

// Pairing each value with its name frees the tables from the enum's order and gaps. N is written
// by hand: a surplus row does not compile, but a missing one leaves a trailing pair of value 0 and
// an empty name, which ValueOf would match for empty text. Change N together with the rows.
template <typename Enum, std::size_t N>
using NameTable = std::array<std::pair<Enum, std::string_view>, N>;

// The text is matched character by character, ScoreMultplier included, so respelling a name makes
// records that carry the former spelling unreadable. None and Total have rows too, so their names
// convert successfully and a caller that wants a real statistic must rule them out.
constexpr NameTable<StatType, 27> kStatTypeNames{{
    {StatType::MaxSpeed, "MaxSpeed"},
    {StatType::HeadStart, "HeadStart"},
    {StatType::BoostDistance, "BoostDistance"},
    {StatType::MinSpeed, "MinSpeed"},
    {StatType::CoinMultiplier, "CoinMultiplier"},
    {StatType::ScoreMultplier, "ScoreMultplier"},
    {StatType::TemporaryScoreMultiplier, "TemporaryScoreMultiplier"},
    {StatType::MagnetDuration, "MagnetDuration"},
    {StatType::ResurrectionDiscount, "ResurrectionDiscount"},
    {StatType::HeadStartDiscount, "HeadStartDiscount"},
    {StatType::MegaHeadStartDiscount, "MegaHeadStartDiscount"},
    {StatType::ShieldDuration, "ShieldDuration"},
    {StatType::DoubleCoinsDistance, "DoubleCoinsDistance"},
    {StatType::TripleCoinsDistance, "TripleCoinsDistance"},
    {StatType::PoofDuration, "PoofDuration"},
    {StatType::GemChance, "GemChance"},
    {StatType::GemValue, "GemValue"},
    {StatType::Acceleration, "Acceleration"},
    {StatType::CoinMeterFillRate, "CoinMeterFillRate"},
    {StatType::MegaCoinValue, "MegaCoinValue"},
    {StatType::LuckIncrease, "LuckIncrease"},
    {StatType::GeneralPowerDuration, "GeneralPowerDuration"},
    {StatType::DistanceBetweenBonusItems, "DistanceBetweenBonusItems"},
    {StatType::CoinMeterFillCount, "CoinMeterFillCount"},
    {StatType::HeadStartIncrease, "HeadStartIncrease"},
    {StatType::None, "None"},
    {StatType::Total, "Total"},
}};

constexpr NameTable<StatValueType, 4> kStatValueTypeNames{{
    {StatValueType::Percent, "Percent"},
    {StatValueType::Absolute, "Absolute"},
    {StatValueType::Relative, "Relative"},
    {StatValueType::CopyStatValue, "CopyStatValue"},
}};

constexpr NameTable<RankRewardType, 8> kRankRewardTypeNames{{
    {RankRewardType::Coins, "Coins"},
    {RankRewardType::Gems, "Gems"},
    {RankRewardType::Multipliers, "Multipliers"},
    {RankRewardType::HeadStartConsumables, "HeadStartConsumables"},
    {RankRewardType::ExtraMultiplierConsumables, "ExtraMultiplierConsumables"},
    {RankRewardType::NoStumbleConsumables, "NoStumbleConsumables"},
    {RankRewardType::ThirdEyeConsumables, "ThirdEyeConsumables"},
    {RankRewardType::MegaHeadStartConsumables, "MegaHeadStartConsumables"},
}};

// The values skip 2, so row position is not the value: GetCoinsBack is 3 but sits in the third
// row. CostType 2 would get an empty name.
constexpr NameTable<CostType, 4> kCostTypeNames{{
    {CostType::Coin, "Coin"},
    {CostType::Special, "Special"},
    {CostType::GetCoinsBack, "GetCoinsBack"},
    {CostType::Total, "Total"},
}};

// Position is the statistic's number, from CollectCoins at 0 to EnvironmentsVisitedSingleRun at
// 24. Inserting or moving a name renumbers those after it, so add new ones at the end and raise
// kLifetimeStatCount to match.
constexpr std::array<std::string_view, kLifetimeStatCount> kLifetimeStatNames{
    "CollectCoins",
    "Distance",
    "Score",
    "CollectPowerups",
    "CollectSpecialCurrency",
    "Resurrects",
    "CoinMeterFills",
    "ModifierLevelDoubleCoins",
    "ModifierLevelMagician",
    "ModifierLevelEnchanter",
    "ModifierLevelBargainHunter",
    "ModifierLevelLuck",
    "ModifiersMaxed",
    "UseConsumableHeadStart",
    "UseConsumableMegaHeadStart",
    "UseConsumableStumbleProof",
    "UseConsumableThirdEye",
    "UseConsumableMultiplier",
    "PaidDestinyCard",
    "FastTraveled",
    "UnlockArtifacts",
    "UseAllInGamePowerups",
    "UseEverything",
    "EnvironmentsVisitedAllTime",
    "EnvironmentsVisitedSingleRun",
};

// The returned view points at a string literal, so callers may keep it for as long as they like.
template <typename Enum, std::size_t N>
std::string_view NameOf(const NameTable<Enum, N>& table, Enum value) {
  for (const auto& [entry, name] : table) {
    if (entry == value) return name;
  }
  return {};
}

// The comparison is exact and case-sensitive: "Coins" is found, "coins" is not.
template <typename Enum, std::size_t N>
std::optional<Enum> ValueOf(const NameTable<Enum, N>& table, std::string_view name) {
  for (const auto& [entry, entryName] : table) {
    if (entryName == name) return entry;
  }
  return std::nullopt;
}

}  // namespace

// Enum is deduced from the table and the argument together, so pairing a type with the wrong table
// fails to compile.
std::string_view StatTypeName(StatType type) { return NameOf(kStatTypeNames, type); }
std::optional<StatType> StatTypeFromName(std::string_view name) { return ValueOf(kStatTypeNames, name); }
std::string_view StatValueTypeName(StatValueType type) { return NameOf(kStatValueTypeNames, type); }
std::optional<StatValueType> StatValueTypeFromName(std::string_view name) {
  return ValueOf(kStatValueTypeNames, name);
}
std::string_view RankRewardTypeName(RankRewardType type) { return NameOf(kRankRewardTypeNames, type); }
std::optional<RankRewardType> RankRewardTypeFromName(std::string_view name) {
  return ValueOf(kRankRewardTypeNames, name);
}
std::string_view CostTypeName(CostType type) { return NameOf(kCostTypeNames, type); }
std::optional<CostType> CostTypeFromName(std::string_view name) { return ValueOf(kCostTypeNames, name); }

std::string_view LifetimeStatName(int index) {
  // The check must come before the cast, which would turn -1 into a huge index, and the array's
  // operator[] does no checking of its own.
  if (index < 0 || index >= kLifetimeStatCount) return {};
  return kLifetimeStatNames[static_cast<std::size_t>(index)];
}

// Reverses LifetimeStatName: "Score" gives 2, and 2 gives "Score". Index 0 is a real result, so
// test whether a value is present, not whether it is non-zero.
std::optional<int> LifetimeStatIndexFromName(std::string_view name) {
  for (std::size_t i = 0; i < kLifetimeStatNames.size(); ++i) {
    if (kLifetimeStatNames[i] == name) return static_cast<int>(i);
  }
  return std::nullopt;
}
