#pragma once
#include <cstdint>

#include "common/bonus_item_type.h"

// The lane of a coin run. Combined placements lay their coins on the left lane.
enum class CoinPlacement : std::int32_t {
  Left = 0,
  Center = 1,
  Right = 2,
  LeftAndCenter = 3,
  RightAndCenter = 4,
  LeftRightAndCenter = 5,
  LeftAndRight = 6,
  Total = 7,
};

// The rendering a piece last applied.
enum class RenderState : std::int32_t { NotSet = 0, Enabled = 1, Disabled = 2 };

