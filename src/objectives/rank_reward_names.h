#pragma once

#include <array>
#include <string_view>

#include "objectives/objective_types.h"
#include "profile/stat_types.h"

// Reward kinds travel by name in the objective records, like every other enumeration.
template <>
struct EnumNames<RankRewardType> {
  static constexpr int kFirst = 0;
  static const std::array<std::string_view, 8>& Table();
};
