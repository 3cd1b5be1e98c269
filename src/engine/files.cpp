/*
 * Replaces files so that a reader finds either the old contents or the new: bytes go to a
 * temporary file beside the target, are flushed, and are renamed over it. WriteAtomic does this in
 * stages that a hook can stop. MoveIntoPlace and KeepAside rename existing files. These three
 * share one set of rules, whose read-only flag makes them leave the disk alone and whose scratch
 * folder marks paths that skip fsync.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/text_format.h"

namespace engine {
namespace {

// What every atomic write consults: the test hooks, the read-only look and the scratch folder.
struct FileRules {
  Files::StageHook stageHook;
  // Gets the target path and returns an errno value to fail with, or 0 to write normally.
  Files::FaultHook faultHook;
  bool readOnly = false;
  std::filesystem::path scratchFolder;
  long syncs = 0;
};

FileRules& Rules() {
  static FileRules rules;
  return rules;
}

// A false answer makes WriteAtomic return where it stands, without the cleanup that Fail does, so
// a temporary file not yet renamed stays behind.
bool Continue(WriteStage stage) { return !Rules().stageHook || Rules().stageHook(stage); }

bool WriteAll(int fd, const std::filesystem::path& path, std::string_view bytes) {
  if (Rules().faultHook) {
    if (const int fault = Rules().faultHook(path); fault != 0) {
      errno = fault;
      return false;
    }
  }
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part: if 6 of 10 bytes went out, the loop goes on with the other 4.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool Sync(int fd) {
  ++Rules().syncs;
  return ::fsync(fd) == 0;
}

void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent_path, which stands for the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  Sync(fd);
  ::close(fd);
}

// Closes a descriptor without losing the errno of the failure that made us close it.
void CloseKeepingError(int fd) {
  const int error = errno;
  ::close(fd);
  errno = error;
}

// A write that failed leaves neither a torn target nor an empty temporary file behind.
bool Fail(const std::filesystem::path& path, const std::filesystem::path& temp, const char* what) {
  // Saved first because remove and the log can change errno, which the message and the caller
  // need.
  const int error = errno;
  std::error_code ec;
  std::filesystem::remove(temp, ec);
  LogSink::Write(LogLevel::Error, Format("could not write {0}: {1} ({2})", path.string(), what, std::strerror(error)));
  errno = error;
  return false;
}

}  // namespace

bool Files::WriteAtomic(const std::filesystem::path& path, std::string_view bytes) {
  if (Rules().readOnly) {
    LogSink::Write(LogLevel::Log, Format("read-only: {0} is not written", path.string()));
    return false;
  }
  const std::filesystem::path folder = path.parent_path();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  const bool durable = IsDurable(path);

  std::filesystem::path temp = path;
  // Beside the target, so the rename stays within one file system, where it is atomic.
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(path, temp, "open");
  if (!Continue(WriteStage::TempOpened)) { ::close(fd); return false; }

  if (!WriteAll(fd, path, bytes)) { CloseKeepingError(fd); return Fail(path, temp, "write"); }
  if (!Continue(WriteStage::TempWritten)) { ::close(fd); return false; }

  // Flushed before the rename; otherwise a power cut could leave the final name on contents that
  // never reached the disk.
  if (durable && !Sync(fd)) { CloseKeepingError(fd); return Fail(path, temp, "fsync"); }
  // close reports the delayed write errors of some file systems (a full NFS or tmpfs quota).
  if (::close(fd) != 0) return Fail(path, temp, "close");
  if (!Continue(WriteStage::TempSynced)) return false;

  if (::rename(temp.c_str(), path.c_str()) != 0) return Fail(path, temp, "rename");
  if (!Continue(WriteStage::Renamed)) return false;

  // Flushing the folder makes the rename itself last. Its result is ignored, since the new file is
  // already in place.
  if (durable) SyncFolder(folder);
  Continue(WriteStage::FolderSynced);
  return true;
}

std::optional<std::string> Files::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream contents;
  contents << in.rdbuf();
  // An empty file still returns "": inserting no characters sets failbit on contents, not badbit
  // on in.
  if (in.bad()) return std::nullopt;
  return contents.str();
}

bool Files::MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (Rules().readOnly) return false;
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) {
    LogSink::Write(LogLevel::Error, Format("could not move {0} into place as {1}: {2}", from.string(), to.string(), ec.message()));
    return false;
  }
  if (IsDurable(to)) SyncFolder(to.parent_path());
  return true;
}

std::optional<std::filesystem::path> Files::KeepAside(const std::filesystem::path& path) {
  std::error_code ec;
  if (Rules().readOnly || !std::filesystem::exists(path, ec)) return std::nullopt;
  for (int n = 1; n < 10000; ++n) {
    std::filesystem::path aside = path;
    aside += ".unreadable-" + std::to_string(n);
    // rename would overwrite an earlier copy, so the first free number is taken: with
    // save.json.unreadable-1 present, save.json becomes save.json.unreadable-2.
    if (std::filesystem::exists(aside, ec)) continue;
    std::filesystem::rename(path, aside, ec);
    if (ec) return std::nullopt;
    return aside;
  }
  return std::nullopt;
}

void Files::SetReadOnly(bool readOnly) { Rules().readOnly = readOnly; }
bool Files::ReadOnly() { return Rules().readOnly; }

void Files::SetScratchFolder(std::filesystem::path folder) { Rules().scratchFolder = std::move(folder).lexically_normal(); }

const std::filesystem::path& Files::ScratchFolder() { return Rules().scratchFolder; }

bool Files::IsDurable(const std::filesystem::path& path) {
  const std::filesystem::path& scratch = Rules().scratchFolder;
  if (scratch.empty()) return true;
  const std::filesystem::path target = path.lexically_normal();
  // Inside the scratch folder when every component of the folder starts the path.
  auto t = target.begin();
  for (auto s = scratch.begin(); s != scratch.end(); ++s, ++t) {
    if (s->empty()) continue;  // the trailing "" of a folder written with a final separator
    // Whole components are compared: with scratch folder /tmp/run, /tmp/run/a.json is not durable
    // but /tmp/runner/a.json is, which a plain text prefix would get wrong.
    if (t == target.end() || *t != *s) return true;
  }
  return false;
}

long Files::SyncCount() { return Rules().syncs; }

void Files::SetStageHookForTests(StageHook hook) { Rules().stageHook = std::move(hook); }
void Files::SetFaultHookForTests(FaultHook hook) { Rules().faultHook = std::move(hook); }

}  // namespace engine
