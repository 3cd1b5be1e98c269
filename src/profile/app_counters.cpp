/*
 * Counts launches and adds up the seconds between one update and the next. Start() has to run
 * first, because it loads the stored total and sets the time that the next gap is measured from.
 * Pausing and quitting add the gap and store it; resuming only moves the starting time forward,
 * which is what leaves the pause out.
 */
#include "profile/app_counters.h"

#include <chrono>
#include <charconv>
#include <string>

#include "common/kx.h"
#include "engine/player_prefs.h"
#include "engine/wall_clock.h"

namespace {

constexpr const char* kLaunchKey = "countAppLaunch";
constexpr const char* kSecondsKey = "totalSecondsSpentInApp";

struct CounterState {
  AppCounters::Clock clock;
  std::int64_t lastUpdate = 0;
  std::int64_t totalSeconds = 0;
};

CounterState& State() {
  static CounterState state;
  return state;
}

std::int64_t Now() {
  if (State().clock) return State().clock();
  return std::chrono::duration_cast<std::chrono::seconds>(engine::WallClock::Now().time_since_epoch()).count();
}

std::int64_t ReadStoredSeconds() {
  const std::string text = engine::PlayerPrefs::GetString(kSecondsKey, "0");
  std::int64_t seconds = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole text must be one non-negative number: "12x" stops at the x and is refused, as are an
  // empty text and a number too large for 64 bits.
  if (ec != std::errc{} || end != text.data() + text.size() || seconds < 0) {
    KX::WARN("stored time in the application \"{0}\" is not a count of seconds; counting from 0", text);
    return 0;
  }
  return seconds;
}

void Flush() {
  if (!engine::PlayerPrefs::Save()) KX::ERROR("could not store the application usage counters");
}

}  // namespace

void AppCounters::Start() {
  State().totalSeconds = ReadStoredSeconds();
  State().lastUpdate = Now();
  const int launches = engine::PlayerPrefs::GetInt(kLaunchKey, 0);
  engine::PlayerPrefs::SetInt(kLaunchKey, launches < INT32_MAX ? launches + 1 : launches);
  Flush();
}

void AppCounters::OnResume() { State().lastUpdate = Now(); }

void AppCounters::UpdateSecondsSpentInApp() {
  const std::int64_t now = Now();
  // If the clock goes from 100 back to 40, this gap counts as 0 and the next one is measured from
  // 40.
  const std::int64_t elapsed = now > State().lastUpdate ? now - State().lastUpdate : 0;
  State().lastUpdate = now;
  // Compared by subtraction because the sum itself could overflow; the total is never negative, so
  // the subtraction cannot.
  if (elapsed > INT64_MAX - State().totalSeconds) {
    State().totalSeconds = INT64_MAX;
  } else {
    State().totalSeconds += elapsed;
  }
  engine::PlayerPrefs::SetString(kSecondsKey, std::to_string(State().totalSeconds));
  Flush();
}

std::int64_t AppCounters::GetSecondsSpentInApp() {
  UpdateSecondsSpentInApp();
  return State().totalSeconds;
}

int AppCounters::countAppLaunch() { return engine::PlayerPrefs::GetInt(kLaunchKey, 0); }

void AppCounters::SetClockForTests(Clock clock) { State().clock = std::move(clock); }
