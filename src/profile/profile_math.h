#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Balances, scores and totals are 32-bit; everything that adds to them goes through 64 bits
// and saturates, so a long career or a corrupt save never wraps a balance negative.
namespace profile_math {

inline constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

inline std::int32_t SaturateToInt(std::int64_t value) {
  if (value < kIntMin) return static_cast<std::int32_t>(kIntMin);
  if (value > kIntMax) return static_cast<std::int32_t>(kIntMax);
  return static_cast<std::int32_t>(value);
}

inline std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
  return SaturateToInt(static_cast<std::int64_t>(a) + b);
}

// Truncation toward zero that cannot overflow: NaN gives 0, huge values stop at the limits.
inline std::int32_t TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(kIntMin)) return static_cast<std::int32_t>(kIntMin);
  if (value >= static_cast<double>(kIntMax)) return static_cast<std::int32_t>(kIntMax);
  return static_cast<std::int32_t>(std::trunc(value));
}

// A clamp that tolerates crossed bounds (the lower one wins), unlike std::clamp.
template <typename T>
T SafeClamp(T value, T lower, T upper) {
  if (value > upper) value = upper;
  if (value < lower) value = lower;
  return value;
}

}  // namespace profile_math
