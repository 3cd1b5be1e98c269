#pragma once

#include <optional>

#include "profile/stat_types.h"

class BonusButtons;
class PlayerStats;

// Rewards paid in consumables (objective levels, the daily activity). A reward names a kind;
// the consumable given is the one the in-run bar offers for that kind, so the reward is the
// item the player then finds on the bar.
class ConsumableRewards {
 public:
  // The consumable id of a reward kind on the bar that is up, or on the bar as authored when
  // none is; nothing for the kinds that are no consumable (coins, gems, multipliers).
  static std::optional<int> ConsumableIdFor(RankRewardType kind);
  static std::optional<int> ConsumableIdOn(const BonusButtons& bar, RankRewardType kind);
  // Gives `quantity` of the kind's consumable and saves; false when the kind is no consumable
  // or the catalogue does not know its id.
  static bool Earn(PlayerStats& player, RankRewardType kind, int quantity);
};
