/*
 * Translates pickup statistics into their text names through a fixed table. The objectives link
 * uses these names to find the matching hub statistics, so a changed spelling here breaks that
 * match.
 */
#include "pickups/pickup_stats.h"

#include <array>
#include <utility>

namespace {

// Entries are found by value, so their order is free, but a new enumerator needs its own entry and
// a larger array size. Too many entries for the size fail to compile, whereas too few compile
// without complaint.
constexpr std::array<std::pair<PickupStat, std::string_view>, 25> kNames{{
    {PickupStat::UseAbility, "UseAbility"},
    {PickupStat::UsePowerupOtherThanShield, "UsePowerupOtherThanShield"},
    {PickupStat::UseEverything, "UseEverything"},
    {PickupStat::UseAllInGamePowerups, "UseAllInGamePowerups"},
    {PickupStat::PowerupUsedBoost, "PowerupUsedBoost"},
    {PickupStat::PowerupUsedMagnet, "PowerupUsedMagnet"},
    {PickupStat::PowerupUsedPoof, "PowerupUsedPoof"},
    {PickupStat::PowerupUsedHypnosis, "PowerupUsedHypnosis"},
    {PickupStat::PowerupUsedApprentice, "PowerupUsedApprentice"},
    {PickupStat::PowerupUsedMagicWand, "PowerupUsedMagicWand"},
    {PickupStat::UseConsumable, "UseConsumable"},
    {PickupStat::UseConsumableHeadStart, "UseConsumableHeadStart"},
    {PickupStat::UseConsumableMegaHeadStart, "UseConsumableMegaHeadStart"},
    {PickupStat::UseConsumableMultiplier, "UseConsumableMultiplier"},
    {PickupStat::UseConsumableStumbleProof, "UseConsumableStumbleProof"},
    {PickupStat::UseConsumableThirdEye, "UseConsumableThirdEye"},
    {PickupStat::DistanceWithoutPowerups, "DistanceWithoutPowerups"},
    {PickupStat::EmbueModifier, "EmbueModifier"},
    {PickupStat::ModifierLevelEnchanter, "ModifierLevelEnchanter"},
    {PickupStat::ModifierLevelLuck, "ModifierLevelLuck"},
    {PickupStat::ModifierLevelMagician, "ModifierLevelMagician"},
    {PickupStat::ModifierLevelBargainHunter, "ModifierLevelBargainHunter"},
    {PickupStat::ModifierLevelDoubleCoins, "ModifierLevelDoubleCoins"},
    {PickupStat::ModifiersMaxed, "ModifiersMaxed"},
    {PickupStat::UnlockArtifacts, "UnlockArtifacts"},
}};

}  // namespace

// Scans the table from the front and returns the first match. The view points at a string literal,
// so callers may keep it for as long as they like.
std::string_view PickupStatName(PickupStat stat) {
  for (const auto& [value, name] : kNames) {
    if (value == stat) return name;
  }
  // Reached only for a value without an entry in the table.
  return "";
}
