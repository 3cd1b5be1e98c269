#pragma once

#include <string>

#include "engine/json.h"
#include "profile/stat_types.h"

enum class BuffType { Powerup = 0, Artifact = 1, Total = 2 };

// An upgrade bought for a power or an artifact, kept in the player's statistics and saved
// with them. Nothing in the game creates powerup buffs; they only arrive through saves.
class Buff {
 public:
  static constexpr int Version = 1;
  static constexpr int BaseCost = 120;
  static constexpr int BaseUses = 10;

  Buff() = default;
  explicit Buff(const engine::Json& dict);

  engine::Json ToDict() const;
  std::string ToJson() const;

  int cost = BaseCost;
  BuffType buffType = BuffType::Powerup;
  int itemID = -1;
  int usesLeft = BaseUses;
  StatValueType statValueType = StatValueType::Percent;
  double statValue = 1.0;

  bool operator==(const Buff&) const = default;
};
