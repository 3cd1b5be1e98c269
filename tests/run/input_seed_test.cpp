#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "run/run_seed.h"

namespace {

TEST(RunSeed, TiltGivesTheSeedWrappedIntoTheIntRange) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::int64_t ticks = 638400000123456789LL;
  const struct {
    float x;
    std::int64_t ticks;
    int seed;
  } cases[] = {
      {0.5f, ticks, 1073741824},
      {-0.5f, ticks, -1073741824},
      {0.1f, ticks, 214748368},     // 0.1f is slightly above one tenth
      {-0.3f, ticks, -644245120},
      {-1.0f, ticks, INT_MIN},
      {1.0f, ticks, INT_MIN},       // 2^31 wraps instead of overflowing
      {1.5f, ticks, -1073741824},
      {-1.5f, ticks, 1073741824},
      {2.0f, ticks, 0},
      {1e-10f, ticks, 0},
      {3.25f, ticks, -1610612736},  // readings past 1 g keep their low 32 bits
      {std::numeric_limits<float>::max(), ticks, 0},
      {-3.5e9f, ticks, 0},
      {0.0f, ticks, 23456789},      // flat: the clock's last 8 digits
      {-0.0f, 99, 99},
      {0.0f, -123456789, 23456789},
      {NAN, 42, 42},
      {inf, 7, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunSeed::FromAccelerometer(c.x, c.ticks), c.seed) << c.x;
  }
}

TEST(RunSeed, ClockTicksCountFromYearOne) {
  // 1 January 2024 in 100-nanosecond ticks since year 1.
  EXPECT_GT(RunSeed::CurrentTimeTicks(), 638396640000000000LL);
}

}  // namespace
