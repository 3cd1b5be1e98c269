#pragma once

#include <optional>
#include <string_view>

// What a card on the card-flip screen holds. The values travel as their names in the prize
// table.
enum class GatchaType {
  EMPTY = 0,
  COINS = 1,
  SCORE_BONUS = 2,
  HeadStart = 3,
  BigHeadStart = 4,
  StumbleProof = 5,
  ThirdEye = 6,
};

std::string_view GatchaTypeName(GatchaType type);
// Nothing for a name that is no prize kind.
std::optional<GatchaType> GatchaTypeFromName(std::string_view name);
// The four kinds that give consumables.
bool IsConsumablePrize(GatchaType type);
