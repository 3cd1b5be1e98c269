/*
 * Runs jobs as child processes from a single thread: Run fills the free slots through Start, waits
 * in poll on the children's pipes, and passes on whole lines as they arrive. A pipe's end of file
 * marks its job as over, after which the child is reaped and its slot is free for the next job.
 * Both callbacks run on the caller's thread, inside Run.
 */
#include "app/worker_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

struct WorkerPool::Child {
  std::size_t job = 0;
  pid_t pid = -1;
  int out = -1;
  std::string pending;
};

// At least one slot, since with none Run would loop without ever starting a job.
WorkerPool::WorkerPool(std::filesystem::path executable, int parallel, std::filesystem::path errorLog)
    : executable_(std::move(executable)), parallel_(std::max(parallel, 1)), errorLog_(std::move(errorLog)) {}

bool WorkerPool::Start(std::size_t job, const Arguments& arguments, Child& child) {
  int ends[2];
  // Close-on-exec keeps these ends out of the other children; a stray write end there would hold
  // back this pipe's end of file. The dup2 copy on stdout stays open.
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> texts{executable_.string()};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers reach into `texts`, so it must be complete before they are taken.
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = ::posix_spawn(&pid, executable_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (failed != 0) {
    ::close(ends[0]);
    return false;
  }
  child = Child{job, pid, ends[0], {}};
  return true;
}

void WorkerPool::Run(const std::vector<Arguments>& jobs, const LineHeard& heard, const JobEnded& ended) {
  std::vector<Child> running;
  std::size_t next = 0;
  const auto finish = [&ended](Child& child) {
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    ended(child.job, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  };
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && static_cast<int>(running.size()) < parallel_) {
      Child child;
      if (Start(next, jobs[next], child)) {
        running.push_back(std::move(child));
      } else {
        ended(next, -1);
      }
      ++next;
    }
    // Reached when no start succeeded; poll on an empty set without a timeout would never return.
    if (running.empty()) continue;
    std::vector<pollfd> watched;
    for (const Child& child : running) watched.push_back({child.out, POLLIN, 0});
    if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR) break;
    // Backwards, so erasing a child leaves the lower indices of `running` and `watched` matched.
    for (std::size_t i = running.size(); i-- > 0;) {
      if (watched[i].revents == 0) continue;
      Child& child = running[i];
      char buffer[4096];
      const ssize_t got = ::read(child.out, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got > 0) {
        child.pending.append(buffer, static_cast<std::size_t>(got));
        // A read may end mid-line: "ab\ncd" reports "ab" and keeps "cd" for the next read or the
        // end of file.
        for (std::size_t end; (end = child.pending.find('\n')) != std::string::npos;) {
          heard(child.job, child.pending.substr(0, end));
          child.pending.erase(0, end + 1);
        }
        continue;
      }
      if (!child.pending.empty()) heard(child.job, child.pending);
      ::close(child.out);
      finish(child);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}
