#include "pickups/score_math.h"

#include <algorithm>
#include <limits>

namespace ScoreMath {

std::int32_t Saturate(std::int64_t value) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(value, lo, hi));
}

std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
  // b may itself be a saturated product; the sum of two such still fits in 64 bits.
  constexpr std::int64_t bound = std::int64_t{1} << 40;
  return Saturate(static_cast<std::int64_t>(a) + std::clamp(b, -bound, bound));
}

std::int32_t SaturatingMultiply(std::int32_t a, std::int32_t b) {
  return Saturate(static_cast<std::int64_t>(a) * static_cast<std::int64_t>(b));
}

}  // namespace ScoreMath
