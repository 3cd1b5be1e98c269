/*
 * Turns a reward kind into the consumable id held by the in-run bar, then adds that consumable to
 * the player's inventory if the catalogue knows it.
 */
#include "pickups/consumable_rewards.h"

#include "common/kx.h"
#include "pickups/bonus_buttons.h"
#include "pickups/consumable_store.h"
#include "pickups/pickup_inventory.h"

// The kinds that are no consumable are listed rather than caught by a default, so a compiler can
// warn when a new kind is left out.
std::optional<int> ConsumableRewards::ConsumableIdOn(const BonusButtons& bar, RankRewardType kind) {
  switch (kind) {
    case RankRewardType::HeadStartConsumables: return bar.HeadStartID;
    case RankRewardType::MegaHeadStartConsumables: return bar.BigHeadStartID;
    case RankRewardType::ExtraMultiplierConsumables: return bar.BonusMultiplierID;
    case RankRewardType::NoStumbleConsumables: return bar.StumbleProofID;
    case RankRewardType::ThirdEyeConsumables: return bar.ThirdEyeID;
    case RankRewardType::Coins:
    case RankRewardType::Gems:
    case RankRewardType::Multipliers: break;
  }
  return std::nullopt;
}

std::optional<int> ConsumableRewards::ConsumableIdFor(RankRewardType kind) {
  if (const BonusButtons* bar = BonusButtons::main()) return ConsumableIdOn(*bar, kind);
  // Between runs without a HUD: the ids the bar is authored with.
  const BonusButtons authored;
  return ConsumableIdOn(authored, kind);
}

bool ConsumableRewards::Earn(PlayerStats& player, RankRewardType kind, int quantity) {
  const std::optional<int> id = ConsumableIdFor(kind);
  if (!id) {
    KX::WARN("reward kind {0} is no consumable; nothing given", RankRewardTypeName(kind));
    return false;
  }
  // Checked before anything is given, so a failed Earn leaves the player untouched. An empty
  // catalogue knows no id, so it must be loaded before rewards are paid.
  if (!ConsumableStore::ConsumableFromID(*id)) {
    KX::WARN("reward of consumable {0}, which the catalogue does not know; not given", *id);
    return false;
  }
  PickupInventory::EarnConsumable(player, *id, quantity);
  return true;
}
