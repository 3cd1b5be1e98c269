/*
 * Serves Now from one process-wide source function held in CurrentSource, and from the machine's
 * clock while that function is empty.
 */
#include "engine/wall_clock.h"

#include <utility>

namespace engine {
namespace {

WallClock::Source& CurrentSource() {
  static WallClock::Source source;
  return source;
}

}  // namespace

WallClock::TimePoint WallClock::Now() {
  const Source& source = CurrentSource();
  return source ? source() : MachineNow();
}

void WallClock::SetSource(Source source) { CurrentSource() = std::move(source); }

}  // namespace engine
