#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// The test process's own folder, removed when the process ends.
struct PrivateFolder {
  fs::path path = fs::temp_directory_path() / ("ambertrail_cli_" + std::to_string(::getpid()));
  PrivateFolder() { fs::create_directories(path); }
  ~PrivateFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// Runs the game's own executable with `arguments`, without a display, in a private folder.
Outcome RunGame(const std::string& arguments) {
  static const PrivateFolder folder;
  const fs::path& dir = folder.path;
  const fs::path log = dir / "out.txt";
  const std::string command = std::string("cd '") + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 '" +
                              AMBERTRAIL_EXECUTABLE + "' " + arguments + " > '" + log.string() + "' 2>&1";
  Outcome out;
  const int status = std::system(command.c_str());
  out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  out.output = text.str();
  return out;
}

struct Refused {
  const char* arguments;
  const char* says;
};

// Every numeric option has a range the game can play with, and says why it refuses a value:
// no number at all, not a whole number, or out of range with the range as a person writes it.
constexpr Refused kRefused[] = {
    {"--headless --bot-skill nan", "'nan' is not a number"},
    {"--headless --bot-skill abc", "'abc' is not a number"},
    {"--headless --bot-skill 1.5", "1.5 is out of range: give a number from 0 to 1"},
    {"--headless --bot-skill -0.1", "from 0 to 1"},
    {"--headless --fixed-dt 10", "10 is out of range: give a number from 0.001 to 0.1"},
    {"--headless --fixed-dt 0", "from 0.001 to 0.1"},
    {"--headless --fixed-dt inf", "'inf' is not a number"},
    {"--headless --frames -5", "from 1 to 5184000"},
    {"--headless --frames 0", "from 1 to 5184000"},
    {"--headless --frames 1.5", "'1.5' is not a whole number"},
    {"--headless --frames 1e400", "'1e400' is not a number"},
    {"--headless --runs 0", "from 1 to 100000"},
    {"--headless --runs 12x", "'12x' is not a number"},
    {"--headless --seed -1", "from 0 to 4294967295"},
    {"--headless --seed 4294967296", "from 0 to 4294967295"},
    {"--headless --max-distance -1", "from 0 to 100000000"},
    {"--headless --max-distance 1e300", "from 0 to 100000000"},
    {"--size 100", "from 160 to 7680"},
    {"--pause-at -2", "from -1 to 5184000"},
    {"--autopilot-frames 0.5", "not a whole number"},
    {"track --set 5", "from 0 to 4"},
    {"track --length -1", "from 0 to 1000000"},
    {"track --seed abc", "'abc' is not a number"},
    {"save-soak --games -1", "from 0 to 1000000000"},
    {"--screenshot shot.png", "--screenshot needs a display"},
    {"--headless --screenshot shot.png", "cannot be used with --headless"},
    {"--screen bogus", "no screen named \"bogus\"; the screens are: hub, gift, leave, main_menu"},
    {"--headless --language Klingon", "Klingon not in {English,French,German"},
    // A language the game names but has no words for would quietly play in another one.
    {"--headless --language German", "no dictionary for it yet (built in: English, French, Chinese_Simplified)"},
};

TEST(CommandLine, RefusesEveryValueOutOfItsRangeAndSaysWhy) {
  for (const Refused& r : kRefused) {
    const Outcome out = RunGame(r.arguments);
    EXPECT_NE(out.exitCode, 0) << r.arguments << "\n" << out.output;
    EXPECT_NE(out.output.find(r.says), std::string::npos) << r.arguments << "\n" << out.output;
    EXPECT_EQ(out.output.find("playing headless"), std::string::npos) << r.arguments << ": played anyway";
    // A bound reads as a number, not as the 300 digits of the largest double.
    EXPECT_FALSE(std::regex_search(out.output, std::regex("[0-9]{16,}"))) << r.arguments << "\n" << out.output;
  }
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / ("ambertrail_cli_" + std::to_string(::getpid())) / "shot.png"));
}

// The ends of each range are values the game plays with.
TEST(CommandLine, AcceptsTheEndsOfEachRange) {
  const char* accepted[] = {
      "--headless --frames 1 --bot-skill 0 --fixed-dt 0.001 --seed 4294967295 --runs 1",
      "--headless --frames 2 --bot-skill 1 --fixed-dt 0.1 --seed 0 --max-distance 0 --runs 2 --json",
      "track --set 4 --seed 0 --length 0",
  };
  for (const char* arguments : accepted) {
    const Outcome out = RunGame(arguments);
    EXPECT_EQ(out.exitCode, 0) << arguments << "\n" << out.output;
  }
}

}  // namespace
