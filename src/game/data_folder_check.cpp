/*
 * Checks the data folder for the intended use, giving an error text or nothing, and turns a failed
 * last save into the process's exit code.
 */
#include "game/data_folder_check.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>


namespace game {

namespace {

constexpr int kSaveFailedExitCode = 3;

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

std::optional<std::string> DataFolderProblem(const std::filesystem::path& folder, DataFolderUse use) {
  if (folder.empty()) return "the data folder (--data-dir) is empty: name a folder";
  std::error_code ec;
  // Symbolic links are followed here, so a link to a folder passes as a folder.
  const auto status = std::filesystem::status(folder, ec);
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_directory(status)) return "the data folder " + Quoted(folder) + " is not a folder";
  } else if (use == DataFolderUse::Look) {
    return std::nullopt;  // nothing saved yet: the look shows a new player
  } else if (!std::filesystem::create_directories(folder, ec) || ec) {
    return "the data folder " + Quoted(folder) + " cannot be created: " + (ec ? ec.message() : "unknown error");
  }
  // Search permission (X_OK) is needed in both uses, since files inside a folder cannot be reached
  // without it; only looking does without write permission.
  const int access = use == DataFolderUse::Look ? (R_OK | X_OK) : (R_OK | W_OK | X_OK);
  if (::access(folder.c_str(), access) != 0) {
    return "the data folder " + Quoted(folder) + " cannot be " + (use == DataFolderUse::Look ? "read" : "written") +
           ": " + std::strerror(errno);
  }
  return std::nullopt;
}

int FinalSaveExitCode(bool finalSaveFailed, int code, std::ostream& err) {
  if (!finalSaveFailed) return code;
  err << "ambertrail: the profile could not be saved (see the log above); this session's progress is lost\n";
  // An earlier failure keeps its own code: with a failed save, 0 becomes 3 but 2 stays 2.
  return code != 0 ? code : kSaveFailedExitCode;
}

}  // namespace game
