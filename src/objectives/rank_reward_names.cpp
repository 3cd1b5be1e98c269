/*
 * Holds the reward kind names in one table, built on the first call and shared by later ones.
 */
#include "objectives/rank_reward_names.h"

const std::array<std::string_view, 8>& EnumNames<RankRewardType>::Table() {
  static const std::array<std::string_view, 8> names = {
      "Coins", "Gems", "Multipliers", "HeadStartConsumables", "ExtraMultiplierConsumables",
      "NoStumbleConsumables", "ThirdEyeConsumables", "MegaHeadStartConsumables",
  };
  return names;
}
