#include "engine/random.h"

namespace engine {

GameRandom& GameRandom::Shared() {
  static GameRandom random;
  return random;
}

void GameRandom::Seed(std::uint32_t seed) {
  // Spread the seed over the four words so nearby seeds give unrelated sequences.
  x_ = seed;
  y_ = x_ * 1812433253u + 1u;
  z_ = y_ * 1812433253u + 1u;
  w_ = z_ * 1812433253u + 1u;
  if ((x_ | y_ | z_ | w_) == 0) w_ = 1;  // the all-zero state never leaves zero
}

std::uint32_t GameRandom::NextUInt() {
  const std::uint32_t t = x_ ^ (x_ << 11);
  x_ = y_;
  y_ = z_;
  z_ = w_;
  w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
  return w_;
}

int GameRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  const std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(offset));
}

float GameRandom::Value() {
  // 24 random bits give every float in [0, 1) on an even grid, never 1.
  return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f);
}

float GameRandom::Range(float minInclusive, float maxInclusive) {
  const float t = static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace engine
