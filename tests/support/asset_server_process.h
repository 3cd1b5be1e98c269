#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

// The asset server as a developer starts it: its own process, a free port, its address as
// the first line of its output. Stopped by its process id.
class AssetServerProcess {
 public:
  AssetServerProcess(const std::string& executable, const std::filesystem::path& root) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      ::execl(executable.c_str(), executable.c_str(), "--root", root.c_str(), "--port", "0", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    output_ = ::fdopen(out[0], "r");
  }
  AssetServerProcess(const AssetServerProcess&) = delete;
  AssetServerProcess& operator=(const AssetServerProcess&) = delete;
  ~AssetServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (output_) std::fclose(output_);
  }
  std::string FirstLine() {
    char line[256] = {};
    if (!output_ || !std::fgets(line, sizeof line, output_)) return {};
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

 private:
  pid_t pid_ = -1;
  std::FILE* output_ = nullptr;
};
