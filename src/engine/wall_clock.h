#pragma once

#include <chrono>
#include <functional>

namespace engine {

// The date and time of day as the game reads them (the seed a player's run is drawn from,
// the time spent in the game, the challenges' dates). Every such read goes through here, so
// a recording can keep what the clock said and a replay can say it again.
class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  using Source = std::function<TimePoint()>;

  static TimePoint Now();
  // Where the time comes from (a recorder watching the machine's clock, a replay's tape);
  // empty: the machine's clock.
  static void SetSource(Source source);
  // The machine's clock, whatever the source.
  static TimePoint MachineNow() { return std::chrono::system_clock::now(); }
};

}  // namespace engine
