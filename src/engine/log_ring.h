#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace engine {

// Keeps the most recent log lines in memory (for an on-screen console) while every line
// still reaches the writer that was installed before. At most `capacity` lines are kept.
// Rings and other writers are installed and removed in nesting order (last in, first out).
class LogRing {
 public:
  explicit LogRing(std::size_t capacity = 200);
  ~LogRing();
  LogRing(const LogRing&) = delete;
  LogRing& operator=(const LogRing&) = delete;

  // The last `count` lines, oldest first.
  std::vector<std::string> Recent(std::size_t count) const;
  std::size_t Size() const { return lines_.size(); }
  std::size_t Capacity() const { return capacity_; }

 private:
  void Add(std::string_view line);

  std::size_t capacity_;
  std::deque<std::string> lines_;
  LogSink::Writer previous_;
};

}  // namespace engine
