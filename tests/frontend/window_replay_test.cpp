/*
 * Runs the built game as a child process and checks that a recorded session plays back the same:
 * once recorded in a window and replayed without a display, once the other way round. The shell
 * commands send their output to files in a temporary directory named after the process id, and the
 * checks read those files afterwards. Order matters, since playback needs the replay file the
 * recording leaves. A failed ASSERT returns before the final clean-up, so the files stay behind.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a search for expected text fails instead
// of throwing.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A window session under a virtual display, at the display's own frame times, with the
// runner tripping mid-run; then its replay played without a display and checked.
TEST(WindowReplay, AWindowSessionIsKeptAndReplaysToTheSameRun) {
  const fs::path dir = fs::temp_directory_path() / ("ambertrail_window_replay_" + std::to_string(::getpid()));
  // Process ids are reused, and an old replay left here could satisfy the existence check below.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Quoted for the shell so that spaces in the path survive; the trailing space lets arguments
  // follow.
  const std::string game = std::string("'") + AMBERTRAIL_EXECUTABLE + "' ";
  // Leak detection is off because a leak report would make a sanitizer build exit with an error;
  // -a lets xvfb-run pick a free display number.
  const std::string play = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " + game + "--data-dir '" + (dir / "data").string() +
                           "' --size 320 --frames 600 --no-vsync --seed 4 --screen stumble > '" + (dir / "played.txt").string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(play.c_str()), 0) << play;
  const fs::path kept = dir / "data" / "replays" / "replay-000001.replay";
  ASSERT_TRUE(fs::exists(kept)) << ReadAll(dir / "played.txt");
  EXPECT_NE(ReadAll(dir / "played.txt").find("replay kept as"), std::string::npos);

  // DISPLAY is removed so the replay cannot lean on the caller's display. Run lines and messages
  // go to separate files, as each is searched on its own.
  const std::string replay = "env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 " + game + "replay '" + kept.string() + "' --verify > '" + (dir / "out.txt").string() +
                             "' 2> '" + (dir / "err.txt").string() + "'";
  EXPECT_EQ(std::system(replay.c_str()), 0) << ReadAll(dir / "err.txt");
  EXPECT_NE(ReadAll(dir / "err.txt").find("replay verified"), std::string::npos) << ReadAll(dir / "err.txt");
  const std::string lines = ReadAll(dir / "out.txt");
  EXPECT_NE(lines.find("\"seed\":4"), std::string::npos) << lines;
  // An empty output would pass this check for absence, but it fails the seed check above.
  EXPECT_EQ(lines.find("\"distance\":0.0,"), std::string::npos) << "the run got under way: " << lines;
  fs::remove_all(dir);
}

// An autopilot session recorded without a window, then watched in one at real speed: the
// runs play again to the lines they printed and verify; a picture of it can be written.
TEST(WindowReplay, AHeadlessRecordingIsWatchedInAWindowAndVerifies) {
  const fs::path dir = fs::temp_directory_path() / ("ambertrail_watch_replay_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string game = std::string("'") + AMBERTRAIL_EXECUTABLE + "' ";
  const std::string record = "ASAN_OPTIONS=detect_leaks=0 " + game + "--headless --seed 6 --runs 2 --frames 420 --json --record '" + (dir / "recorded").string() + "' > '" +
                             (dir / "recorded.txt").string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(record.c_str()), 0) << record;
  const fs::path kept = dir / "recorded" / "replay-000001-best.replay";
  ASSERT_TRUE(fs::exists(kept));
  // The recorded lines are the reference that the watched session is compared with.
  const std::string printed = ReadAll(dir / "recorded.txt");

  const std::string xvfb = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' ";
  const std::string watch = xvfb + game + "replay '" + kept.string() + "' --window --verify > '" + (dir / "out.txt").string() + "' 2> '" +
                            (dir / "err.txt").string() + "'";
  EXPECT_EQ(std::system(watch.c_str()), 0) << ReadAll(dir / "err.txt");
  EXPECT_NE(ReadAll(dir / "err.txt").find("replay verified: 2 runs match"), std::string::npos) << ReadAll(dir / "err.txt");
  const std::string lines = ReadAll(dir / "out.txt");
  for (const char* run : {"{\"run\":0,", "{\"run\":1,"}) {
    const std::size_t at = printed.find(run);
    ASSERT_NE(at, std::string::npos) << printed;
    // Takes the text from the run marker through its newline; the + 1 keeps the newline, so a
    // longer line with the same beginning does not match.
    const std::string line = printed.substr(at, printed.find('\n', at) - at + 1);
    EXPECT_NE(lines.find(line), std::string::npos) << "the watched run prints the recorded line " << line << " in " << lines;
  }

  const fs::path picture = dir / "watched.png";
  const std::string shoot = xvfb + game + "replay '" + kept.string() + "' --window --screenshot '" + picture.string() +
                            "' --frames 120 > /dev/null 2> '" + (dir / "shot.txt").string() + "'";
  EXPECT_EQ(std::system(shoot.c_str()), 0) << ReadAll(dir / "shot.txt");
  // file_size throws for a missing file, so absence is turned into size 0 and fails as an ordinary
  // expectation.
  EXPECT_GT(fs::exists(picture) ? fs::file_size(picture) : 0u, 1000u);
  fs::remove_all(dir);
}

}  // namespace
