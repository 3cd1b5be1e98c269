#pragma once

#include <cstdint>

// The run's random seed, taken from how the device is held when the game starts; a device
// lying perfectly flat (or without an accelerometer) falls back to the clock.
class RunSeed {
 public:
  // x reading × 2^31, truncated, worked out in 64 bits and wrapped into the int range (a
  // reading of exactly 1 g gives INT_MIN rather than overflowing). An x of exactly 0, or
  // a reading that is not a number, uses the last 8 decimal digits of `timeTicks`.
  static int FromAccelerometer(float accelerationX, std::int64_t timeTicks);
  // The wall clock in 100-nanosecond ticks since 1 January of year 1.
  static std::int64_t CurrentTimeTicks();
};
