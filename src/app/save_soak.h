#pragma once

#include <iosfwd>

namespace CLI {
class App;
}

// A stand-in for a long session of finished runs, for the crash-safety test: it loads the
// profile and then, as fast as it can, folds a small run into it and saves, printing
// "saved N" (N = games played) after every save that reached the disk. The test kills it at
// random moments and checks what the next start finds.
class SaveSoak {
 public:
  // Registers the "save-soak" subcommand; `dataDir` is the folder the main options share.
  static CLI::App* AddCommand(CLI::App& app, std::string& dataDir);
  static int Run(std::ostream& out);

 private:
  static inline int games_ = 0;  // 0: until killed
};
