#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/text_format.h"

namespace engine {
namespace {

Files::StageHook& Hook() {
  static Files::StageHook hook;
  return hook;
}

bool Continue(WriteStage stage) { return !Hook() || Hook()(stage); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool Fail(const std::filesystem::path& path, const char* what) {
  LogSink::Write(LogLevel::Error, Format("could not write {0}: {1} ({2})", path.string(), what, std::strerror(errno)));
  return false;
}

}  // namespace

bool Files::WriteAtomic(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path folder = path.parent_path();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);

  std::filesystem::path temp = path;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(path, "open");
  if (!Continue(WriteStage::TempOpened)) { ::close(fd); return false; }

  if (!WriteAll(fd, bytes)) { ::close(fd); return Fail(path, "write"); }
  if (!Continue(WriteStage::TempWritten)) { ::close(fd); return false; }

  if (::fsync(fd) != 0) { ::close(fd); return Fail(path, "fsync"); }
  ::close(fd);
  if (!Continue(WriteStage::TempSynced)) return false;

  if (::rename(temp.c_str(), path.c_str()) != 0) return Fail(path, "rename");
  if (!Continue(WriteStage::Renamed)) return false;

  SyncFolder(folder);
  Continue(WriteStage::FolderSynced);
  return true;
}

std::optional<std::string> Files::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return contents.str();
}

void Files::SetStageHookForTests(StageHook hook) { Hook() = std::move(hook); }

}  // namespace engine
