/*
 * Puts a time stamp in front of each message and passes the finished line to the installed writer,
 * or to stderr when there is none. Writer, clock and start time share one process-wide state
 * object.
 */
#include "engine/log.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>


namespace engine {
namespace {

struct SinkState {
  LogSink::Writer writer;
  LogSink::Clock clock;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// Built on first use, so logging already works during the static initialisation of other files.
// The process clock therefore counts from the first access to this state, not from program start.
SinkState& State() {
  static SinkState state;
  return state;
}

void WriteToStderr(LogLevel, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace

std::string LogSink::StampSeconds(double seconds) {
  // Fixed point, so lines of one session line up and never read as "4.91e-07".
  char text[32];
  // NaN and infinity are stamped as 0.000. snprintf cuts off a number too long for the buffer.
  std::snprintf(text, sizeof text, "%.3f", std::isfinite(seconds) ? seconds : 0.0);
  return text;
}

void LogSink::Write(LogLevel level, std::string_view message) {
  const std::string line = "[" + StampSeconds(SecondsSinceStart()) + "] " + std::string(message);
  if (State().writer) {
    State().writer(level, line);
  } else {
    WriteToStderr(level, line);
  }
}

LogSink::Writer LogSink::SetWriter(Writer writer) {
  Writer previous = std::move(State().writer);
  State().writer = std::move(writer);
  return previous;
}

void LogSink::SetClock(Clock clock) { State().clock = std::move(clock); }

double LogSink::SecondsSinceStart() {
  if (State().clock) return State().clock();
  const auto elapsed = std::chrono::steady_clock::now() - State().start;
  return std::chrono::duration<double>(elapsed).count();
}

}  // namespace engine
