#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Log, Warning, Error };

// The one place every log line goes through. The default sink writes to stderr;
// tests install a capturing sink. Lines arrive fully formatted ("[12.500] message").
class LogSink {
 public:
  using Writer = std::function<void(LogLevel, std::string_view line)>;
  using Clock = std::function<double()>;

  static void Write(LogLevel level, std::string_view message);

  // Replaces the writer; an empty writer restores stderr. Returns the previous one.
  static Writer SetWriter(Writer writer);
  // The seconds-since-start clock shown in each line; empty restores the process clock.
  static void SetClock(Clock clock);
  static double SecondsSinceStart();
  // The stamp of a line: seconds with three decimals ("0.000", "12.500").
  static std::string StampSeconds(double seconds);
};

}  // namespace engine
