#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// What one balance invocation asks for; the defaults are the command line's.
struct BalanceOptions {
  int runs = 100;
  std::vector<std::string> skills{"0.6", "0.85", "1"};
  std::vector<std::string> sets;
  int jobs = 0;
  std::uint32_t seed = 1;
  float maxDistance = 3000.0f;
  int frames = 0;
  int firstRuns = 50;
  std::string shard;
  bool noReport = false;
  std::string outDir;
  std::vector<std::string> mergeDirs;
};

// "ambertrail balance": headless runs of the autopilot at several skills and starting sets,
// played by child processes of this executable (one worker per core by default), written
// to DIR/runs.csv, with the first runs of a new profile in DIR/first_runs.csv, and drawn
// into DIR/report.html by tools/balance_report.py. "--shard K/N" plays the K-th of N
// ranges of run indices and writes only its tables; "ambertrail balance merge DIR..."
// joins such tables into the ones a single machine would have written, and draws them.
// docs/balance_report.md explains the columns and how to read the pictures.
class BalanceCommand {
 public:
  static CLI::App* AddCommand(CLI::App& app);
  // Exit codes: 0 written, 1 a worker failed, 2 bad options or an unusable --out,
  // 3 the tables are written but the pictures could not be drawn.
  static int Run(std::ostream& out, std::ostream& err);

 private:
  static int Play(std::ostream& out, std::ostream& err);
  static int Merge(std::ostream& out, std::ostream& err);

  static inline BalanceOptions options_;
  static inline CLI::App* merge_ = nullptr;
};
