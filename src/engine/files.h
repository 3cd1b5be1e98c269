#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The steps of an atomic write, in order. A test hook can stop the write after any of them
// to show that a crash there leaves the old file or the new one, never a torn one.
enum class WriteStage { TempOpened, TempWritten, TempSynced, Renamed, FolderSynced };

class Files {
 public:
  using StageHook = std::function<bool(WriteStage)>;  // returning false abandons the write

  // Writes through a temporary file beside the target: write, flush, fsync, rename, fsync
  // of the folder. Creates the folder when missing. Returns false (and logs) on failure.
  static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);

  // Reads a whole file; nothing when it is missing or unreadable.
  static std::optional<std::string> Read(const std::filesystem::path& path);

  // For tests only: called after each stage of every atomic write.
  static void SetStageHookForTests(StageHook hook);
};

}  // namespace engine
