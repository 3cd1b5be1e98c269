/*
 * Hooks itself into the log's writer chain: each line is stored in a bounded queue and then passed
 * on to the writer found at construction, which the destructor puts back.
 */
#include "engine/log_ring.h"

#include <cstdio>

namespace engine {

LogRing::LogRing(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {
  // The writer captures this, so the ring must stay at its address while installed.
  previous_ = LogSink::SetWriter([this](LogLevel level, std::string_view line) {
    Add(line);
    if (previous_) {
      previous_(level, line);
    } else {
      std::fwrite(line.data(), 1, line.size(), stderr);
      std::fputc('\n', stderr);
    }
  });
}

LogRing::~LogRing() { LogSink::SetWriter(std::move(previous_)); }

void LogRing::Add(std::string_view line) {
  lines_.emplace_back(line);
  while (lines_.size() > capacity_) lines_.pop_front();
}

std::vector<std::string> LogRing::Recent(std::size_t count) const {
  // With 5 lines and a count of 2, from is 3. A count above the size returns all lines.
  const std::size_t from = lines_.size() > count ? lines_.size() - count : 0;
  return {lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.end()};
}

}  // namespace engine
