/*
 * Checks and carries out purchases of powers, consumables and artifacts on the PlayerStats passed
 * in. Each purchase first calls its own affordability check, so a refused call returns before
 * anything is written; then it changes the holdings, takes the price through Pay and saves the
 * shared profile. Consumable counts and artifact levels sit in vectors indexed by id: writes reach
 * them through Slot, which may grow the vector, while reads of a consumable count treat an id past
 * the end as zero. Purchased powers and gemmed artifacts are kept as lists of ids instead.
 */
#include "pickups/pickup_inventory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "common/kx.h"
#include "pickups/artifact_store.h"
#include "pickups/consumable_store.h"
#include "pickups/pickup_stats.h"
#include "pickups/power_store.h"
#include "profile/game_profile.h"
#include "profile/player_stats.h"
#include "common/safe_math.h"

namespace {

// Does nothing when there is no shared profile, so the purchase methods can also run on a
// PlayerStats alone.
void SaveProfile() {
  if (GameProfile* profile = GameProfile::SharedInstance()) profile->Serialize();
}

// The sign test matters because Pay charges the absolute price: with a balance of 0, a price of -5
// would pass the comparison and then cost 5.
bool CanPay(const PlayerStats& player, CostType type, int price) {
  return price >= 0 && PickupInventory::Balance(player, type) >= price;
}

// The slot for an id, growing the list when the catalogue knows more ids than it was sized
// for (a catalogue loaded after the player). Nothing for a negative id.
int* Slot(std::vector<int>& list, int id) {
  // The pointer returned goes into the vector itself, so it holds only until the list next grows.
  // Id 7 in a list of 5 grows it to 8, with the new entries at zero.
  if (id < 0) return nullptr;
  const auto index = static_cast<std::size_t>(id);
  if (index >= list.size()) list.resize(index + 1, 0);
  return &list[index];
}

// The result is still null when the catalogue does not know the id either, so callers test it
// before use.
const ArtifactProtoData* Definition(int artifactId, const ArtifactProtoData* data) {
  return data != nullptr ? data : ArtifactStore::GetArtifactProtoData(artifactId);
}

// Buying a level of these artifacts reports the level held before the purchase. The luck
// artifact raises the gem chance (the luck increase changes no play value), so either is luck.
constexpr std::array<std::pair<StatType, PickupStat>, 6> kModifierLevelStats{{
    {StatType::CoinMeterFillRate, PickupStat::ModifierLevelEnchanter},
    {StatType::LuckIncrease, PickupStat::ModifierLevelLuck},
    {StatType::GemChance, PickupStat::ModifierLevelLuck},
    {StatType::GeneralPowerDuration, PickupStat::ModifierLevelMagician},
    {StatType::HeadStartDiscount, PickupStat::ModifierLevelBargainHunter},
    {StatType::DoubleCoinsDistance, PickupStat::ModifierLevelDoubleCoins},
}};

}  // namespace

// Any type other than Coin counts as special currency; Pay makes the same choice, so the balance
// checked is the one charged.
int PickupInventory::Balance(const PlayerStats& player, CostType type) {
  return type == CostType::Coin ? player.coinCount : player.specialCurrencyCount;
}

void PickupInventory::Pay(PlayerStats& player, CostType type, int price) {
  // Widened before the negation, because the lowest int has no positive counterpart in int. A
  // price of -30 and one of 30 both take 30.
  const std::int64_t amount = price < 0 ? -static_cast<std::int64_t>(price) : price;
  int& balance = type == CostType::Coin ? player.coinCount : player.specialCurrencyCount;
  balance = SafeMath::SaturatingAdd(balance, -amount);
}

// An owned power counts as not affordable, which keeps PurchasePower from charging for it twice.
bool PickupInventory::CanAffordPower(const PlayerStats& player, int powerId) {
  const auto power = PowerStore::PowerFromID(powerId);
  if (!power) return false;
  return !player.IsPowerPurchased(powerId) && CanPay(player, power->CostType, power->GetFinalCost());
}

void PickupInventory::PurchasePower(PlayerStats& player, int powerId) {
  if (powerId < 0 || !CanAffordPower(player, powerId)) return;
  const auto power = PowerStore::PowerFromID(powerId);
  if (!player.IsPowerPurchased(powerId)) player.powersPurchased.push_back(powerId);
  Pay(player, power->CostType, power->GetFinalCost());
  SaveProfile();
}

// One call either buys or equips, not both. Picking an unowned power buys it and returns true with
// the characters unchanged; picking it again then equips it.
bool PickupInventory::SelectPower(int powerId) {
  GameProfile* profile = GameProfile::SharedInstance();
  if (profile == nullptr || !PowerStore::PowerFromID(powerId)) return false;
  PlayerStats& player = profile->Player();
  if (!player.IsPowerPurchased(powerId)) {
    // Asked here as well because PurchasePower returns nothing and so could not report a refusal.
    if (!CanAffordPower(player, powerId)) return false;
    PurchasePower(player, powerId);
    return true;
  }
  // Only the active character is compared; when it already has the power, the other characters are
  // not touched and nothing is saved.
  if (profile->GetActiveCharacter().powerID == powerId) return true;
  for (CharacterStats& character : profile->Characters) character.powerID = powerId;
  profile->Serialize();
  return true;
}

bool PickupInventory::CanAffordConsumable(const PlayerStats& player, int pid) {
  const auto consumable = ConsumableStore::ConsumableFromID(pid);
  return consumable && CanPay(player, consumable->CostType, consumable->GetFinalCost());
}

void PickupInventory::PurchaseConsumable(PlayerStats& player, int pid) {
  if (pid < 0 || !CanAffordConsumable(player, pid)) return;
  const auto consumable = ConsumableStore::ConsumableFromID(pid);
  // The affordability check has found this id in the catalogue and negative ids are already
  // refused, so Slot returns a real entry here.
  int* count = Slot(player.consumablesPurchasedQuantity, pid);
  *count = SafeMath::SaturatingAdd(*count, 1);
  Pay(player, consumable->CostType, consumable->GetFinalCost());
  SaveProfile();
}

// Adds without charging. A negative quantity lowers the count but not below zero: 2 held and -5
// given makes -3, stored as 0.
void PickupInventory::EarnConsumable(PlayerStats& player, int pid, int quantity) {
  if (!ConsumableStore::ConsumableFromID(pid)) {
    KX::WARN("reward of consumable {0}, which the catalogue does not know; not given", pid);
    return;
  }
  int* count = Slot(player.consumablesPurchasedQuantity, pid);
  *count = std::max(0, SafeMath::SaturatingAdd(*count, quantity));
  SaveProfile();
}

// Takes one item from the count in memory and does not save. False means none was held, and the
// count is then unchanged.
bool PickupInventory::PopConsumable(PlayerStats& player, int pid) {
  auto& counts = player.consumablesPurchasedQuantity;
  if (pid < 0 || static_cast<std::size_t>(pid) >= counts.size()) return false;
  int& count = counts[static_cast<std::size_t>(pid)];
  if (count <= 0) return false;
  --count;
  return true;
}

// An id past the end reads as zero rather than growing the list, since the player is const here.
int PickupInventory::GetConsumableCount(const PlayerStats& player, int pid) {
  const auto& counts = player.consumablesPurchasedQuantity;
  if (pid < 0 || static_cast<std::size_t>(pid) >= counts.size()) return 0;
  return counts[static_cast<std::size_t>(pid)];
}

bool PickupInventory::IsConsumableMaxedOut(const PlayerStats& player, int pid) {
  return GetConsumableCount(player, pid) >= ConsumableStore::maxOfEachConsumable;
}

std::string PickupInventory::GetConsumableLocalizeString(int pid) {
  const auto consumable = ConsumableStore::ConsumableFromID(pid);
  return consumable ? consumable->Title : std::string();
}

// A negative id gives false, so false alone does not show that the artifact exists.
bool PickupInventory::IsArtifactMaxedOut(const PlayerStats& player, int artifactId) {
  return artifactId >= 0 && player.GetArtifactLevel(artifactId) >= ArtifactStore::maxOfEachArtifact;
}

// Prices the level after the one held: at level 0 it asks for the cost of level 1. The 0 returned
// at the top level means there is no price, so callers must rule that level out before treating it
// as one.
int PickupInventory::GetCostForLevel(const PlayerStats& player, const ArtifactProtoData& data) {
  const int level = player.GetArtifactLevel(data._id);
  return level >= ArtifactStore::maxOfEachArtifact ? 0 : data.GetFinalCost(level + 1);
}

bool PickupInventory::CanAffordArtifact(const PlayerStats& player, int artifactId, const ArtifactProtoData* data) {
  data = Definition(artifactId, data);
  // The top level has no next price; it is not for sale at nothing.
  if (data == nullptr || IsArtifactMaxedOut(player, artifactId)) return false;
  return CanPay(player, data->_costType, GetCostForLevel(player, *data));
}

// The price follows the level of the definition's own _id, while the level raised is that of
// artifactId, so a definition passed in has to belong to that artifact.
void PickupInventory::PurchaseArtifact(PlayerStats& player, int artifactId, const ArtifactProtoData* data) {
  data = Definition(artifactId, data);
  if (artifactId < 0 || data == nullptr || !CanAffordArtifact(player, artifactId, data)) return;
  // Read before the level is raised, because the report below needs the old value: buying level 3
  // reports 2.
  const int levelBefore = player.GetArtifactLevel(artifactId);
  for (const auto& [stat, report] : kModifierLevelStats) {
    if (stat == data->_statType) PickupStats::Set(report, static_cast<float>(levelBefore));
  }
  // Must run before the level is written, since the price is worked out from the level still held.
  // With level 2 held this charges for level 3; after the write it would charge for level 4, or
  // nothing at the top.
  Pay(player, data->_costType, GetCostForLevel(player, *data));
  *Slot(player.artifactLevels, artifactId) = levelBefore + 1;
  // Both counts are taken after the raise, so they include this purchase. Levels 0, 1 and 3 give
  // two owned.
  const auto maxed = std::count_if(player.artifactLevels.begin(), player.artifactLevels.end(),
                                   [](int level) { return level >= ArtifactStore::maxOfEachArtifact; });
  const auto owned = std::count_if(player.artifactLevels.begin(), player.artifactLevels.end(),
                                   [](int level) { return level >= 1; });
  // These are set as totals, not added, so repeating the same count does not inflate the
  // statistic.
  PickupStats::Set(PickupStat::ModifiersMaxed, static_cast<float>(maxed));
  PickupStats::Set(PickupStat::UnlockArtifacts, static_cast<float>(owned));
  SaveProfile();
}

// A gem costs one unit of special currency whatever the artifact's own cost type, and needs an
// artifact that is owned and not yet gemmed.
bool PickupInventory::CanAffordArtifactGem(const PlayerStats& player, int artifactId, const ArtifactProtoData* data) {
  data = Definition(artifactId, data);
  return data != nullptr && !player.IsArtifactGemmed(artifactId) && player.IsArtifactPurchased(artifactId) &&
         player.specialCurrencyCount >= 1;
}

void PickupInventory::GemArtifact(PlayerStats& player, int artifactId, const ArtifactProtoData* data) {
  if (!CanAffordArtifactGem(player, artifactId, data)) return;
  player.artifactsGemmed.push_back(artifactId);
  PickupStats::Add(PickupStat::EmbueModifier);
  // Plain subtraction is enough, as the check above guarantees a balance of at least 1.
  player.specialCurrencyCount -= 1;
}

// Removes the gems from all artifacts at once; the currency spent on them is not given back.
void PickupInventory::UnGemAllArtifacts(PlayerStats& player) {
  player.artifactsGemmed.clear();
  SaveProfile();
}
