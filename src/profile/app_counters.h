#pragma once

#include <cstdint>
#include <functional>

// Launch count and whole seconds spent in the application, kept in the stored settings.
// Paused time does not count, and a clock that jumps backwards never takes seconds away.
class AppCounters {
 public:
  using Clock = std::function<std::int64_t()>;  // UTC seconds

  static void Start();  // at launch: read both, count a launch
  static void OnPause() { UpdateSecondsSpentInApp(); }
  static void OnResume();
  static void OnQuit() { UpdateSecondsSpentInApp(); }
  static void UpdateSecondsSpentInApp();
  static std::int64_t GetSecondsSpentInApp();
  static int countAppLaunch();

  static void SetClockForTests(Clock clock);
};
