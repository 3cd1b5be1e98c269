#pragma once

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

// "ambertrail replay FILE [--verify] [--window [--screenshot PNG --frames N]]": plays a recording again (a window session
// through the window's game, a headless session through the headless one) and prints each
// run's JSON line as `--headless --json` prints it. `--verify` holds the runs against the
// recording; `--window` shows either kind at real speed.
class ReplayCommand {
 public:
  static CLI::App* AddCommand(CLI::App& app, std::string& dataDir);
  // Exit codes: 0 played (and matched), 1 the replay did not match, 2 the file was refused.
  static int Run(std::ostream& out, std::ostream& err);

 private:
  static inline std::string file_;
  static inline bool verify_ = false;
  static inline bool window_ = false;
  static inline std::string screenshot_;
  static inline int frames_ = 0;
};
