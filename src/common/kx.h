#pragma once

#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/text_format.h"

// The game's logging facade. Each line is "[seconds since start] message"; messages use
// "{0}" placeholders, filled with locale-independent texts.
class KX {
 public:
  template <typename... Args>
  static void LOG(std::string_view pattern, const Args&... args) {
    engine::LogSink::Write(engine::LogLevel::Log, engine::Format(pattern, args...));
  }
  template <typename... Args>
  static void WARN(std::string_view pattern, const Args&... args) {
    engine::LogSink::Write(engine::LogLevel::Warning, engine::Format(pattern, args...));
  }
  template <typename... Args>
  static void ERROR(std::string_view pattern, const Args&... args) {
    engine::LogSink::Write(engine::LogLevel::Error, engine::Format(pattern, args...));
  }

  // Logs "assert failed: message" when the condition is false; with pauseOnFail == 1 and
  // AMBERTRAIL_BREAK_ON_ASSERT set in the environment it also stops in the debugger.
  static void ASSERT(bool condition, std::string_view message, int pauseOnFail = 0);
};
