#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Child processes of one executable, a given number at once, each job's stdout read through
// its own pipe line by line. Each child is a process of its own, so the game's single
// instances never meet another job's; the order jobs finish in does not matter to anyone
// who keys what they hear by the job's index. A child's stderr goes to `errorLog`.
class WorkerPool {
 public:
  using Arguments = std::vector<std::string>;
  // A line a job printed (without its newline), and a job that ended with its exit status
  // (-1: it could not be started or was killed by a signal).
  using LineHeard = std::function<void(std::size_t job, const std::string& line)>;
  using JobEnded = std::function<void(std::size_t job, int exitCode)>;

  WorkerPool(std::filesystem::path executable, int parallel, std::filesystem::path errorLog);

  // Plays every job; returns when all have ended.
  void Run(const std::vector<Arguments>& jobs, const LineHeard& heard, const JobEnded& ended);

 private:
  struct Child;
  bool Start(std::size_t job, const Arguments& arguments, Child& child);

  std::filesystem::path executable_;
  int parallel_;
  std::filesystem::path errorLog_;
};
