/*
 * Swaps the process-wide log writer for one that records lines and levels, and puts the former
 * writer back on destruction, so nested captures must end in reverse order.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/log.h"

// Captures every log line while in scope, with the seconds stamp stripped ("[1.5] x" -> "x").
class LogCapture {
 public:
  LogCapture() {
    previous_ = engine::LogSink::SetWriter([this](engine::LogLevel level, std::string_view line) {
      // For "[1.5] x" the mark is found at 4 and the text starts at 6. A line without the mark is
      // kept whole.
      const auto close = line.find("] ");
      lines.emplace_back(close == std::string_view::npos ? line : line.substr(close + 2));
      levels.push_back(level);
    });
  }
  ~LogCapture() { engine::LogSink::SetWriter(std::move(previous_)); }
  // The installed writer holds this object's address, so a copy would not receive any lines.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Contains(std::string_view text) const {
    for (const auto& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::string> lines;
  std::vector<engine::LogLevel> levels;

 private:
  engine::LogSink::Writer previous_;
};
