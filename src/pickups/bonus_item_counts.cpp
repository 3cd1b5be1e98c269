/*
 * Keeps a tally per item kind in a vector the caller owns, and maps some kinds to the name of an
 * objective stat; Add grows the vector when needed while Get only reads, so a kind not yet counted
 * reads as zero.
 */
#include "pickups/bonus_item_counts.h"

#include <array>
#include <utility>

namespace BonusItemCounts {

void Add(std::vector<int>& counts, BonusItemType type) {
  const int index = BonusItem::TypeIndex(type);
  if (index < 0 || index >= BonusItem::kTypeCount) return;
  // An empty or short vector grows to the full table with its counts kept, so the index below is
  // in range.
  if (counts.size() < static_cast<std::size_t>(BonusItem::kTypeCount)) counts.resize(BonusItem::kTypeCount, 0);
  ++counts[static_cast<std::size_t>(index)];
}

int Get(const std::vector<int>& counts, BonusItemType type) {
  const int index = BonusItem::TypeIndex(type);
  if (index < 0 || static_cast<std::size_t>(index) >= counts.size()) return 0;
  return counts[static_cast<std::size_t>(index)];
}

std::string_view PickupStatFor(BonusItemType type) {
  static constexpr std::array<std::pair<BonusItemType, std::string_view>, 5> kStats = {{
      {BonusItemType::Vacuum, "PickupCollectedMagicMagnet"},
      {BonusItemType::Boost, "PickupCollectedKestorsFavor"},
      {BonusItemType::MegaCoin, "PickupCollectedPenniesFromHeaven"},
      {BonusItemType::Poof, "PickupCollectedPoof"},
      {BonusItemType::ScoreBonus, "PickupCollectedScoreMultiplier"},
  }};
  for (const auto& [kind, stat] : kStats) {
    if (kind == type) return stat;
  }
  return {};
}

}  // namespace BonusItemCounts
