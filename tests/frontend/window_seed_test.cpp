#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Plays a few window frames of the real executable under a virtual display; its stdout.
std::string PlayWindow(const fs::path& dir, const std::string& extra) {
  const fs::path log = dir / "out.txt";
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '") +
                              AMBERTRAIL_EXECUTABLE + "' --data-dir '" + (dir / "data").string() +
                              "' --size 320 --frames 30 --no-vsync " + extra + " > '" + log.string() + "' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A player who liked a track can play it again: the seed the window chose is on stdout,
// and a seed the player gave is not repeated back.
TEST(WindowSeed, InteractivePlayPrintsTheSeedItChose) {
  const fs::path dir = fs::temp_directory_path() / ("ambertrail_seed_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string chosen = PlayWindow(dir, "");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(chosen, match, std::regex("ambertrail: playing seed ([0-9]+) \\(--seed \\1 plays")))
      << chosen;

  const std::string again = PlayWindow(dir, "--seed " + match[1].str());
  EXPECT_EQ(again.find("playing seed"), std::string::npos) << again;
  fs::remove_all(dir);
}

}  // namespace
