#pragma once

#include <cstdint>

// Everything the runner can collect on the track. The values are the bonus items' pool
// template slots, so a piece lays the same kinds the pickups collect.
enum class BonusItemType : std::int32_t {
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

// The unsigned test keeps `None` out of the coins.
inline bool IsCoinItem(BonusItemType type) { return static_cast<std::uint32_t>(type) < 3u; }
