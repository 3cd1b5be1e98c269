#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

// The hidden "balance-worker" command the balance command starts as its child processes:
// it plays `runs` runs in a row on one fresh scratch profile, starting in one environment
// set, and prints one JSON line per run to stdout as each ends. The line is the headless
// JSON line with what the balance table adds: the seconds spent in each set, and the
// objectives, legendary objectives and rank the profile holds once the run is folded in.
// Deterministic by its arguments, as every headless session is.
class BalanceWorker {
 public:
  static constexpr const char* kCommand = "balance-worker";

  static CLI::App* AddCommand(CLI::App& app);
  // Exit codes: 0 played, 1 the session failed to save, 2 the set cannot be played here
  // (a line {"error": ...} says why).
  static int Run(std::ostream& out);

 private:
  static inline std::string setCode_;
  static inline int setId_ = 1;
  static inline float skill_ = 1.0f;
  static inline std::uint32_t seed_ = 1;
  static inline int runs_ = 1;
  static inline float maxDistance_ = 0.0f;
  static inline int frames_ = 0;
};
