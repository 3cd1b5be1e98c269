#pragma once

#include <string_view>
#include <vector>

#include "pickups/bonus_item.h"

// The run's count of collected items, one per kind. A kind outside the table (a damaged or
// reset item) is not counted rather than written past the end.
namespace BonusItemCounts {

void Add(std::vector<int>& counts, BonusItemType type);
int Get(const std::vector<int>& counts, BonusItemType type);

// The objective stat a pickup of `type` adds to, or empty: coins, gems, shields and tokens
// count nowhere there.
std::string_view PickupStatFor(BonusItemType type);

}  // namespace BonusItemCounts
