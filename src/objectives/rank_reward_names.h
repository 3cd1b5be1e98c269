#pragma once

#include <array>
#include <string_view>

#include "objectives/objective_types.h"

// What a rank level or a claimed objective pays.
enum class RankRewardType {
  Coins, Gems, Multipliers, HeadStartConsumables, ExtraMultiplierConsumables, NoStumbleConsumables,
  ThirdEyeConsumables, MegaHeadStartConsumables,
};

template <>
struct EnumNames<RankRewardType> {
  static constexpr int kFirst = 0;
  static const std::array<std::string_view, 8>& Table();
};
