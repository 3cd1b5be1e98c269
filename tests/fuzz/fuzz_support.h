#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/log.h"

// A broken invariant is a crash, so the fuzzer keeps the input that broke it.
#define FUZZ_CHECK(condition)                                                          \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (false)

namespace fuzz {

// Every rejected input logs a warning; printing millions of them would be most of the run.
// AMBERTRAIL_FUZZ_LOG=1 shows them when reproducing one input.
inline void QuietLogs() {
  if (std::getenv("AMBERTRAIL_FUZZ_LOG") == nullptr) {
    engine::LogSink::SetWriter([](engine::LogLevel, std::string_view) {});
  }
}

// A scratch data folder, in memory where possible: the save readers touch real files.
// scripts/fuzz names the parent in AMBERTRAIL_FUZZ_SCRATCH and removes it afterwards.
inline std::filesystem::path ScratchFolder(const char* name) {
  const char* given = std::getenv("AMBERTRAIL_FUZZ_SCRATCH");
  std::filesystem::path base = given != nullptr && *given != '\0' ? given : "/dev/shm";
  std::error_code ec;
  if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
  return base / (std::string("ambertrail_") + name + "_" + std::to_string(::getpid()));
}

}  // namespace fuzz
