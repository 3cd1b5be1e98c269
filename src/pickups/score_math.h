#pragma once

#include <cstdint>

// Scores and balances are 32-bit; products and sums are taken in 64 bits and held at the
// limits, so a long run with a big multiplier stops at the top instead of wrapping.
namespace ScoreMath {

std::int32_t Saturate(std::int64_t value);
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b);
std::int32_t SaturatingMultiply(std::int32_t a, std::int32_t b);

}  // namespace ScoreMath
