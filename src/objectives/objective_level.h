#pragma once

#include <array>
#include <string>

#include "engine/json.h"
#include "objectives/rank_reward_names.h"

// One rank level: how many objectives of each difficulty it asks for and what completing it pays.
class ObjectiveLevel {
 public:
  ObjectiveLevel() = default;
  explicit ObjectiveLevel(const engine::Json& map);

  engine::Json ToDict() const;

  int ObjectivesRequired = 3;
  // Position d counts the objectives of difficulty d; position 0 holds none.
  std::array<int, 8> difficulties{};
  int ID = 0;
  RankRewardType rewardType = RankRewardType::Coins;
  int rewardValue = 0;
  std::string iconImage;

  bool operator==(const ObjectiveLevel&) const = default;
};
