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
  // Asked before the bytes are written: 0 lets the write go on, an errno value (ENOSPC for a
  // full disk) makes it fail as the system call would.
  using FaultHook = std::function<int(const std::filesystem::path&)>;

  // Writes through a temporary file beside the target: write, flush, fsync, rename, fsync
  // of the folder. Creates the folder when missing. Returns false (and logs) on failure; a
  // failed write removes its temporary file. Inside the scratch folder the two fsyncs are
  // skipped: a throwaway profile need not survive a power cut, only never be torn.
  static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);

  // Reads a whole file; nothing when it is missing or unreadable.
  static std::optional<std::string> Read(const std::filesystem::path& path);

  // Renames a whole file (a finished download) over `to` and syncs the folder, so the new
  // name survives a power cut; false (and `from` left) when the rename failed or files are
  // read-only.
  static bool MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to);

  // Moves an unreadable persistent file aside as "<name>.unreadable-<n>" (the first free n),
  // so the player's bytes stay on disk and the game can fall back. Returns the new path;
  // nothing when the file is missing, the rename failed, or files are read-only.
  static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path);

  // A read-only look (the profile command): no write, folder or rename reaches the disk.
  static void SetReadOnly(bool readOnly);
  static bool ReadOnly();

  // The folder whose writes skip fsync (the session's scratch data folder); empty for none.
  static void SetScratchFolder(std::filesystem::path folder);
  static const std::filesystem::path& ScratchFolder();
  static bool IsDurable(const std::filesystem::path& path);
  // fsync calls made by atomic writes since the process started.
  static long SyncCount();

  // For tests only: called after each stage of every atomic write.
  static void SetStageHookForTests(StageHook hook);
  static void SetFaultHookForTests(FaultHook hook);
};

}  // namespace engine
