#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace game {

// What an invocation does with its data folder: a look only reads it, play writes it.
enum class DataFolderUse { Look, Play };

// Why the folder cannot serve, as one line for the terminal; nothing when it can. An empty
// path would put the saves in the working folder, a file or an uncreatable path would lose
// every save of the session, so each is refused before anything is played. A look never
// creates the folder: a missing one is a new player.
std::optional<std::string> DataFolderProblem(const std::filesystem::path& folder, DataFolderUse use);

// The end of an invocation that played: when the profile or the stored settings could not
// be saved (GameSession::FinalSaveFailed), says so on `err` and returns a failing exit
// code; else `code`.
int FinalSaveExitCode(bool finalSaveFailed, int code, std::ostream& err);

}  // namespace game
