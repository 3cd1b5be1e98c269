/*
 * Holds a date and time as one count of seconds from the start of year 1 and converts it to and
 * from calendar fields and fixed-width text. Parsed text and machine clock readings both go
 * through FromCivil, which checks the fields before computing the count. Date and ToText go the
 * other way, splitting the count into whole days and the seconds within the day. The current time
 * comes from a replaceable source when one is set, and otherwise from the machine's clock.
 */
#include "objectives/calendar_time.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "engine/wall_clock.h"

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t kDaysYearOneToUnixEpoch = 719162;

// Moves chrono's 1970-based day count to a year 1 base, so 0001-01-01 gives 0 and 1970-01-01 gives
// 719162. FromCivil calls it only after checking the date.
std::int64_t DaysFromCivil(int year, int month, int day) {
  using namespace std::chrono;
  const sys_days days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                      std::chrono::day{static_cast<unsigned>(day)}};
  return days.time_since_epoch().count() + kDaysYearOneToUnixEpoch;
}

std::chrono::year_month_day CivilFromDays(std::int64_t daysSinceYearOne) {
  using namespace std::chrono;
  return year_month_day{sys_days{days{daysSinceYearOne - kDaysYearOneToUnixEpoch}}};
}

// Rounds down where plain division rounds towards zero, so a count before year 1 still falls in
// the day that contains it: -1 over 86400 gives -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

CalendarTime FromUnix(std::time_t unixSeconds, bool local) {
  std::tm parts{};
  if (local) {
    localtime_r(&unixSeconds, &parts);
  } else {
    gmtime_r(&unixSeconds, &parts);
  }
  // The tm fields count years from 1900 and months from 0. A reading that FromCivil refuses, such
  // as second 60, becomes the zero date.
  return CalendarTime::FromCivil(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                                 parts.tm_min, parts.tm_sec)
      .value_or(CalendarTime{});
}

CalendarTime MachineNow(bool local) {
  return FromUnix(std::chrono::system_clock::to_time_t(engine::WallClock::Now()), local);
}

// Built on the first call, so it can be used during static initialisation whatever the order of
// the source files.
ObjectiveClock::Source& LocalSource() {
  static ObjectiveClock::Source source;
  return source;
}

ObjectiveClock::Source& UtcSource() {
  static ObjectiveClock::Source source;
  return source;
}

// Takes exactly the given number of characters and moves the position only on success; "3/" fails
// as a two-digit number because parsing stops at the slash.
bool ReadNumber(std::string_view text, std::size_t& at, std::size_t digits, int& out) {
  if (at + digits > text.size()) return false;
  const char* first = text.data() + at;
  const auto [end, ec] = std::from_chars(first, first + digits, out);
  if (ec != std::errc{} || end != first + digits) return false;
  at += digits;
  return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<CalendarTime> CalendarTime::FromCivil(int year, int month, int day, int hour, int minute,
                                                    int second) {
  using namespace std::chrono;
  const year_month_day ymd{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                           std::chrono::day{static_cast<unsigned>(day)}};
  // The ok() test knows month lengths and leap years, so 29 February passes for 2024 but not for
  // 2023. The year limits keep the year within the four digits of the text form.
  if (year < 1 || year > 9999 || !ymd.ok()) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  // For example, 0001-01-02 01:00:00 is 1 * 86400 + 3600 = 90000.
  return CalendarTime(DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

CalendarTime CalendarTime::Date() const { return CalendarTime(FloorDiv(seconds_, kSecondsPerDay) * kSecondsPerDay); }

CalendarTime CalendarTime::AddDays(int days) const { return AddSeconds(static_cast<std::int64_t>(days) * kSecondsPerDay); }

CalendarTime CalendarTime::AddSeconds(std::int64_t seconds) const { return CalendarTime(seconds_ + seconds); }

std::string CalendarTime::ToText() const {
  const std::int64_t days = FloorDiv(seconds_, kSecondsPerDay);
  const std::int64_t inDay = seconds_ - days * kSecondsPerDay;
  const auto ymd = CivilFromDays(days);
  const int values[] = {static_cast<int>(static_cast<unsigned>(ymd.month())),
                        static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(ymd.year()),
                        static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60),
                        static_cast<int>(inDay % 60)};
  static constexpr int kWidths[] = {2, 2, 4, 2, 2, 2};
  static constexpr char kSeparators[] = {'/', '/', ' ', ':', ':', '\0'};
  std::string text;
  for (int i = 0; i < 6; ++i) {
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, values[i]);
    const auto length = static_cast<int>(end - buffer);
    // Pads with leading zeros, so month 3 becomes "03" and year 24 becomes "0024". Parse depends
    // on these fixed widths.
    text.append(static_cast<std::size_t>(length < kWidths[i] ? kWidths[i] - length : 0), '0');
    text.append(buffer, end);
    if (kSeparators[i] != '\0') text.push_back(kSeparators[i]);
  }
  return text;
}

std::optional<CalendarTime> CalendarTime::Parse(std::string_view text) {
  std::size_t at = 0;
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  // The chain stops at the first mismatch, and the last test refuses text left over after the
  // seconds.
  const bool ok = ReadNumber(text, at, 2, month) && Expect(text, at, '/') && ReadNumber(text, at, 2, day) &&
                  Expect(text, at, '/') && ReadNumber(text, at, 4, year) && Expect(text, at, ' ') &&
                  ReadNumber(text, at, 2, hour) && Expect(text, at, ':') && ReadNumber(text, at, 2, minute) &&
                  Expect(text, at, ':') && ReadNumber(text, at, 2, second) && at == text.size();
  if (!ok) return std::nullopt;
  return FromCivil(year, month, day, hour, minute, second);
}

CalendarTime ObjectiveClock::LocalNow() { return LocalSource() ? LocalSource()() : MachineNow(true); }

CalendarTime ObjectiveClock::UtcNow() { return UtcSource() ? UtcSource()() : MachineNow(false); }

// Both sources are replaced together, so an empty one returns that clock to the machine even if
// the other is set.
void ObjectiveClock::SetSources(Source local, Source utc) {
  LocalSource() = std::move(local);
  UtcSource() = std::move(utc);
}
