#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A wall-clock date and time to the second, without a time zone: the validity windows of
// challenges (UTC) and the daily activity's end (local time) are both kept this way.
// Zero is 01/01/0001 00:00:00, the "no date" of a fresh record.
class CalendarTime {
 public:
  constexpr CalendarTime() = default;
  static CalendarTime FromSeconds(std::int64_t secondsSinceYearOne) { return CalendarTime(secondsSinceYearOne); }
  static std::optional<CalendarTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                               int second = 0);

  std::int64_t Seconds() const { return seconds_; }
  // Midnight at the start of this date.
  CalendarTime Date() const;
  CalendarTime AddDays(int days) const;
  CalendarTime AddSeconds(std::int64_t seconds) const;

  // "MM/dd/yyyy HH:mm:ss", the same text in every locale.
  std::string ToText() const;
  // Reads the text ToText writes; nothing for anything else.
  static std::optional<CalendarTime> Parse(std::string_view text);

  auto operator<=>(const CalendarTime&) const = default;

 private:
  constexpr explicit CalendarTime(std::int64_t seconds) : seconds_(seconds) {}
  std::int64_t seconds_ = 0;
};

// Where objectives learn the time. Tests and the debug console replace it; the game reads
// the machine's clock.
class ObjectiveClock {
 public:
  using Source = std::function<CalendarTime()>;

  static CalendarTime LocalNow();
  static CalendarTime UtcNow();
  // An empty source restores the machine's clock.
  static void SetSources(Source local, Source utc);
};
