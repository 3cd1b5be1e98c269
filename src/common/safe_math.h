#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Scores, balances, counters and totals are 32-bit. Everything that adds to or multiplies
// them goes through 64 bits and is held at the limits, so a long run with a big multiplier,
// a long career or a corrupt save stops at the top instead of wrapping negative. The one
// home of these helpers for every layer above the engine.
namespace SafeMath {

inline constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

constexpr std::int32_t SaturateToInt(std::int64_t value) {
  if (value < kIntMin) return static_cast<std::int32_t>(kIntMin);
  if (value > kIntMax) return static_cast<std::int32_t>(kIntMax);
  return static_cast<std::int32_t>(value);
}

// a + b held inside the 32-bit range. b may be any 64-bit amount (a saturated product, a
// corrupt save's value): it is first held to +-2^32, beyond which every sum saturates
// anyway, so the 64-bit sum itself can never overflow.
constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
  constexpr std::int64_t kSpan = std::int64_t{1} << 32;
  const std::int64_t held = b < -kSpan ? -kSpan : (b > kSpan ? kSpan : b);
  return SaturateToInt(static_cast<std::int64_t>(a) + held);
}

constexpr std::int32_t SaturatingMultiply(std::int32_t a, std::int32_t b) {
  return SaturateToInt(static_cast<std::int64_t>(a) * static_cast<std::int64_t>(b));
}

// A number an authored table or a save means as a count, cut toward zero: NaN counts as 0
// and values beyond the 32-bit range stop at its limits. Floats arrive exactly as doubles.
inline std::int32_t TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(kIntMin)) return static_cast<std::int32_t>(kIntMin);
  if (value >= static_cast<double>(kIntMax)) return static_cast<std::int32_t>(kIntMax);
  return static_cast<std::int32_t>(std::trunc(value));
}

// A clamp that tolerates crossed bounds (the lower one wins), unlike std::clamp.
template <typename T>
constexpr T SafeClamp(T value, T lower, T upper) {
  if (value > upper) value = upper;
  if (value < lower) value = lower;
  return value;
}

}  // namespace SafeMath
