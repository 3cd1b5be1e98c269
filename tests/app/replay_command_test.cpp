/*
 * Records short headless runs with the game's executable, then plays the recording back and checks
 * exit codes and printed text. Tests begin with Record, which leaves one replay file in the
 * scratch folder and gives back its path and the lines the recording run printed. From there a
 * test replays the file as it is, rewrites a result through game::ReplayFile, or swaps in bytes
 * that must be refused. Three exit codes are told apart: 0 for a good replay, 1 for a failed
 * verification and 2 for a refusal.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "game/replay_file.h"
#include "game/replay_library.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Binary mode keeps replay bytes unchanged. A file that cannot be opened gives an empty string,
// not an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game's executable without a display, in the test's own folder.
class ReplayCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name depends on the process id alone, so clearing the folder first removes what an
    // earlier process with the same id may have left.
    dir_ = fs::temp_directory_path() / ("ambertrail_replay_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome Run(const std::string& arguments) const {
    // Changing into the folder lets arguments such as recorded or bad.replay be relative, and puts
    // out.txt and err.txt there, both overwritten by the next Run.
    const std::string command = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 '" +
                                AMBERTRAIL_EXECUTABLE + "' " + arguments + " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(dir_ / "out.txt"), ReadAll(dir_ / "err.txt")};
  }

  // Two short autopiloted runs, recorded; the path of their replay and what they printed.
  fs::path Record(std::string* printed) const {
    const Outcome played = Run("--headless --seed 3 --runs 2 --frames 700 --json --record recorded");
    EXPECT_EQ(played.exitCode, 0) << played.err;
    *printed = played.out;
    const auto files = game::ReplayLibrary(dir_ / "recorded").Files();
    // A fatal ASSERT cannot be used in a function that returns a value, so callers check for the
    // empty path themselves.
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
  }

  fs::path dir_;
};

TEST_F(ReplayCommandTest, AHeadlessRecordingReplaysToTheLinesItPrintedAndVerifies) {
  std::string printed;
  const fs::path file = Record(&printed);
  ASSERT_FALSE(file.empty());
  const Outcome without = Run("--headless --seed 3 --runs 2 --frames 700 --json");
  EXPECT_EQ(without.out, printed) << "recording does not change the runs";

  const Outcome replayed = Run("replay '" + file.string() + "' --verify");
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_NE(replayed.err.find("replay verified: 2 runs match the recording"), std::string::npos) << replayed.err;
  // The run lines, without the session's summary line.
  EXPECT_EQ(replayed.out, printed.substr(0, printed.find("{\"summary\"")));
}

TEST_F(ReplayCommandTest, VerifyFailsOnATamperedResultAndSaysWhatDiffers) {
  std::string printed;
  const fs::path file = Record(&printed);
  ASSERT_FALSE(file.empty());
  auto read = game::ReplayFile::Read(file);
  ASSERT_TRUE(std::holds_alternative<game::Replay>(read));
  game::Replay tampered = std::get<game::Replay>(read);
  // Index 1 is the second of the two recorded runs. Run 0 is left alone, so the report must name
  // run 1 only, with the tampered values as the recorded ones.
  tampered.results[1].score += 10;
  tampered.results[1].death = "Fence";
  ASSERT_TRUE(game::ReplayFile::Write(dir_ / "tampered.replay", tampered));

  const Outcome verified = Run("replay tampered.replay --verify");
  EXPECT_EQ(verified.exitCode, 1);
  EXPECT_NE(verified.err.find("does not match the recording"), std::string::npos) << verified.err;
  EXPECT_NE(verified.err.find("run 1 score: recorded " + std::to_string(tampered.results[1].score)), std::string::npos) << verified.err;
  EXPECT_NE(verified.err.find("run 1 death: recorded Fence"), std::string::npos) << verified.err;
  EXPECT_EQ(verified.err.find("run 0"), std::string::npos) << "the untouched run matches";
  // Without --verify the lines are printed and the exit is clean.
  EXPECT_EQ(Run("replay tampered.replay").exitCode, 0);
}

struct RefusedFile {
  const char* what;
  // Builds the test file's contents from a valid replay's bytes. It is a plain function pointer,
  // so the lambdas in the table cannot capture anything.
  std::string (*make)(const std::string& valid);
  const char* arguments;
  const char* says;
};

// The truncated row keeps the first half of the bytes. The damaged row keeps the length and
// changes the third byte from the end, since xor with a nonzero value always alters it. Rows that
// return the valid bytes untouched depend on their added arguments for the refusal.
const RefusedFile kRefusedFiles[] = {
    {"truncated", [](const std::string& v) { return v.substr(0, v.size() / 2); }, "", "truncated"},
    {"damaged", [](const std::string& v) { std::string d = v; d[d.size() - 3] ^= 0x5A; return d; }, "", "damaged"},
    {"not a replay", [](const std::string&) { return std::string("hello"); }, "", "not a replay file"},
    {"a headless replay in the window without a display", [](const std::string& v) { return v; }, " --window", "needs a display"},
    {"a window replay without a display",
     [](const std::string& v) {
       game::Replay replay = std::get<game::Replay>(game::ReplayFile::Decode(v));
       replay.kind = game::ReplayKind::Window;
       return game::ReplayFile::Encode(replay);
     },
     " --window", "needs a display"},
    {"a picture without its window", [](const std::string& v) { return v; }, " --screenshot shot.png --frames 10", "needs --window and --frames"},
};

TEST_F(ReplayCommandTest, AFileItCannotPlayIsRefusedWithItsReason) {
  std::string printed;
  const fs::path file = Record(&printed);
  ASSERT_FALSE(file.empty());
  const std::string valid = ReadAll(file);
  for (const RefusedFile& refused : kRefusedFiles) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before Run starts the game.
    std::ofstream(dir_ / "bad.replay", std::ios::binary) << refused.make(valid);
    const Outcome outcome = Run(std::string("replay bad.replay") + refused.arguments);
    EXPECT_EQ(outcome.exitCode, 2) << refused.what;
    EXPECT_NE(outcome.err.find(refused.says), std::string::npos) << refused.what << ": " << outcome.err;
    EXPECT_EQ(outcome.out, "") << refused.what;
  }
  const Outcome missing = Run("replay nowhere.replay");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;
}

}  // namespace
