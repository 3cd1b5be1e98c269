#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/safe_math.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kWideMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kWideMin = std::numeric_limits<std::int64_t>::min();

// The rows where the three former copies disagreed or broke: a 64-bit amount near its own
// limits (one copy overflowed in the sum), amounts just past +-2^32, and the plain cases.
TEST(SafeMathTest, SaturatingAddHoldsAtTheLimitsForEveryAmount) {
  const struct {
    std::int32_t a;
    std::int64_t b;
    std::int32_t expected;
  } cases[] = {
      {5, 7, 12},
      {-5, 3, -2},
      {kMax - 1, 1, kMax},
      {kMax - 1, 10, kMax},
      {kMin + 1, -10, kMin},
      {kMax, kWideMax, kMax},
      {1, kWideMax, kMax},
      {-1, kWideMin, kMin},
      {kMin, kWideMin, kMin},
      {kMax, kWideMin, kMin},  // a huge debt still empties the biggest balance
      {kMin, kWideMax, kMax},
      {kMin, (std::int64_t{1} << 32) - 1, kMax},
      {kMax, -(std::int64_t{1} << 32) + 1, kMin},
      {kMin, std::int64_t{kMax} - std::int64_t{kMin}, kMax},
      {0, std::int64_t{1} << 40, kMax},
      {100, -(std::int64_t{1} << 40), kMin},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SafeMath::SaturatingAdd(c.a, c.b), c.expected) << c.a << " + " << c.b;
  }
}

TEST(SafeMathTest, SaturatingMultiplyAndSaturateHoldAtTheLimits) {
  EXPECT_EQ(SafeMath::SaturatingMultiply(70000, 70000), kMax);
  EXPECT_EQ(SafeMath::SaturatingMultiply(-70000, 70000), kMin);
  EXPECT_EQ(SafeMath::SaturatingMultiply(kMin, -1), kMax);
  EXPECT_EQ(SafeMath::SaturatingMultiply(-300, 7), -2100);
  EXPECT_EQ(SafeMath::SaturateToInt(kWideMax), kMax);
  EXPECT_EQ(SafeMath::SaturateToInt(kWideMin), kMin);
  EXPECT_EQ(SafeMath::SaturateToInt(-42), -42);
}

// Counts read from tables and saves: cut toward zero, exact up to the last float below 2^31
// (one former copy gave the int limit there already), NaN and infinities held.
TEST(SafeMathTest, TruncateToIntCutsTowardZeroAndHoldsTheRange) {
  const struct {
    double value;
    std::int32_t expected;
  } cases[] = {
      {24.9, 24},
      {-1.5, -1},
      {-0.9, 0},
      {2147483520.0f, 2147483520},   // the largest float below 2^31 is a whole count
      {-2147483520.0f, -2147483520},
      {2147483647.9, kMax},
      {2147483648.0, kMax},
      {-2147483648.0, kMin},
      {-2147483649.5, kMin},
      {1e20, kMax},
      {-1e20, kMin},
      {std::numeric_limits<double>::infinity(), kMax},
      {-std::numeric_limits<double>::infinity(), kMin},
      {std::nan(""), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SafeMath::TruncateToInt(c.value), c.expected) << c.value;
  }
  EXPECT_EQ(SafeMath::TruncateToInt(std::nanf("")), 0);
  EXPECT_EQ(SafeMath::TruncateToInt(1e20f), kMax);
}

TEST(SafeMathTest, SafeClampLetsTheLowerBoundWinWhenTheBoundsCross) {
  EXPECT_EQ(SafeMath::SafeClamp(5, 0, 10), 5);
  EXPECT_EQ(SafeMath::SafeClamp(-5, 0, 10), 0);
  EXPECT_EQ(SafeMath::SafeClamp(50, 0, 10), 10);
  EXPECT_EQ(SafeMath::SafeClamp(5, 8, 2), 8);
  EXPECT_EQ(SafeMath::SafeClamp(3.5f, 0.0f, 1.0f), 1.0f);
}

}  // namespace
