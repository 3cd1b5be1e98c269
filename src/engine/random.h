#pragma once

#include <cstdint>

namespace engine {

// The game's one seeded random source (xorshift128). Every draw in the game comes from
// `GameRandom::Shared()`, so the same seed and input give the same run, bit for bit.
class GameRandom {
 public:
  explicit GameRandom(std::uint32_t seed = 0) { Seed(seed); }

  static GameRandom& Shared();

  void Seed(std::uint32_t seed);
  std::uint32_t NextUInt();

  // Integer in [minInclusive, maxExclusive); gives minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [0, 1).
  float Value();
  // Float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);

 private:
  std::uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

}  // namespace engine
