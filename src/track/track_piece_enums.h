#pragma once
#include <cstdint>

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

// The kinds of item a piece lays, valued as the bonus items' own kinds (their pool's
// template slots), so the pickups can take them over one to one.
enum class LaidItemType : std::int32_t {
  None = -1,
  Coin = 0,
  CoinDouble = 1,
  CoinTriple = 2,
  Vacuum = 3,
  Boost = 4,
  Gem = 5,
  MegaCoin = 6,
  Poof = 7,
  Shield = 8,
  ScoreBonus = 9,
  TornadoToken = 10,
};

inline bool IsCoinItem(LaidItemType type) { return static_cast<std::uint32_t>(type) < 3u; }
