#include <algorithm>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "binding_fixture.h"
#include "engine/resources.h"
#include "game/built_in_data.h"
#include "game/headless_driver.h"
#include "game/headless_session.h"
#include "support/log_capture.h"

namespace {

// An output that remembers what had been written each time it was flushed.
class FlushLog : public std::stringbuf {
 public:
  std::vector<std::string> flushed;

 protected:
  int sync() override {
    flushed.push_back(str());
    return 0;
  }
};

class HeadlessExitsTest : public BindingTest {};

// With the output going to a file, an interrupted session keeps every run it finished: each
// run's line is flushed as the run ends, before the next run starts.
TEST_F(HeadlessExitsTest, EachRunsLineIsFlushedAsTheRunEnds) {
  game::GameOptions options = Options(11, 600);
  options.runs = 3;
  options.json = true;
  FlushLog log;
  std::ostream out(&log);
  ASSERT_EQ(game::HeadlessSession(options).Run(out), 0);
  const std::string all = log.str();
  std::vector<std::string> lines;
  std::istringstream in(all);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u) << all;  // three runs and the summary
  std::string expected;
  for (std::size_t i = 0; i < 3; ++i) {
    expected += lines[i] + "\n";
    EXPECT_EQ(log.flushed.at(i), expected) << "run " << i << " was not out on its own";
  }
  EXPECT_EQ(log.flushed.back(), all);
}

// The built-in data the game needs is found where the game looks; an empty folder lacks all
// of it, and the message names what is missing and where it was looked for.
TEST_F(HeadlessExitsTest, MissingBuiltInDataIsNamedWithTheFoldersSearched) {
  EXPECT_TRUE(game::MissingBuiltInData().empty());
  EXPECT_EQ(game::MissingBuiltInDataMessage(), "");

  const std::filesystem::path empty = folder_ / "no-data";
  std::filesystem::create_directories(empty);
  engine::Resources nowhere;
  nowhere.SetRoots({empty});
  const std::vector<std::string> missing = game::MissingBuiltInData(nowhere);
  EXPECT_GE(missing.size(), 5u);
  EXPECT_NE(std::find(missing.begin(), missing.end(), "QIXGameData/TrackPieces/Set1"), missing.end());
  const std::string message = game::MissingBuiltInDataMessage(nowhere);
  EXPECT_NE(message.find("built-in data was not found"), std::string::npos) << message;
  EXPECT_NE(message.find("\"QIXGameData/TrackPieces/Set1\""), std::string::npos) << message;
  EXPECT_NE(message.find(empty.string()), std::string::npos) << message;

  // Only the generated models missing: that alone is named.
  engine::Resources sourceOnly;
  sourceOnly.SetRoots({AMBERTRAIL_DATA_DIR});
  EXPECT_EQ(game::MissingBuiltInData(sourceOnly), (std::vector<std::string>{"Prefabs/TrackPiece"}));
}

// The track the menu shows is built and replaced before a run starts; the log names the
// track of each run once.
TEST_F(HeadlessExitsTest, EachRunsTrackRootIsLoggedOnce) {
  LogCapture log;
  const auto roots = [&] {
    return std::count(log.lines.begin(), log.lines.end(), std::string("Track Root Set"));
  };
  game::HeadlessDriver driver(Options(2, 600));
  driver.Start();
  for (int i = 0; i < 30; ++i) driver.StepFrame();
  EXPECT_EQ(roots(), 1);
  driver.NextRun(3);
  for (int i = 0; i < 30; ++i) driver.StepFrame();
  EXPECT_EQ(roots(), 2);
}

}  // namespace
