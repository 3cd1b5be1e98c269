/*
 * Makes an int seed from a sensor reading, or from the caller's tick count when the reading is
 * zero or not finite. No state is kept, so equal inputs give equal seeds.
 */
#include "run/run_seed.h"

#include <chrono>
#include <cmath>

#include "engine/wall_clock.h"

namespace {

constexpr double kSeedScale = 2147483648.0;
constexpr double kIntRangeSpan = 4294967296.0;
constexpr std::int64_t kTickDigits = 100000000;  // the last 8 decimal digits
constexpr std::int64_t kTicksFromYearOneToUnixEpoch = 621355968000000000LL;

int WrapToInt(std::int64_t value) {
  // Casting through unsigned types keeps just the low 32 bits: 3000000000 becomes -1294967296.
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

}  // namespace

int RunSeed::FromAccelerometer(float accelerationX, std::int64_t timeTicks) {
  if (accelerationX == 0.0f || !std::isfinite(accelerationX)) {
    const std::int64_t digits = timeTicks % kTickDigits;
    // The remainder takes the sign of the ticks, so a negative one is flipped.
    return static_cast<int>(digits < 0 ? -digits : digits);
  }
  // fmod is exact, so any reading the sensor can report keeps its low 32 bits.
  const double truncated = std::trunc(static_cast<double>(accelerationX) * kSeedScale);
  // Casting a double beyond the 64-bit range is undefined, so the remainder must come first.
  return WrapToInt(static_cast<std::int64_t>(std::fmod(truncated, kIntRangeSpan)));
}

std::int64_t RunSeed::CurrentTimeTicks() {
  const auto sinceEpoch = engine::WallClock::Now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(sinceEpoch);
  return ticks.count() + kTicksFromYearOneToUnixEpoch;
}
