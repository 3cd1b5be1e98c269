/*
 * Plays the same options twice, once in a single Play call and once frame by frame, and expects
 * identical runs. Results are compared as JSON lines, so only differences that JsonLine writes out
 * can fail the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding_fixture.h"
#include "game/headless_session.h"

namespace {

struct SteppedCase {
  const char* what;
  int runs;
  int frames;
  float maxDistance;
  float skill;
  // Looked for in the first run's line only, and not read when runs is 0.
  const char* firstEnded;
};

// Two runs cut short by the frame limit, two by the distance limit (the limit is met
// after a step, not before it), two played until the runner falls, and none at all.
const SteppedCase kSteppedCases[] = {
    {"frame limit", 2, 700, 0.0f, 1.0f, "stopped"},
    {"distance limit", 2, 5000, 40.0f, 1.0f, "stopped"},
    {"to the end", 2, 20000, 0.0f, 0.3f, "run over"},
    {"no runs", 0, 700, 0.0f, 1.0f, ""},
};

std::vector<std::string> LinesOf(const std::vector<game::HeadlessRunResult>& results) {
  std::vector<std::string> lines;
  for (const game::HeadlessRunResult& r : results) lines.push_back(game::HeadlessSession::JsonLine(r));
  return lines;
}

class HeadlessSessionStepsTest : public BindingTest {};

TEST_F(HeadlessSessionStepsTest, PlayedInStepsASessionPlaysWhatPlayPlays) {
  for (const SteppedCase& c : kSteppedCases) {
    game::GameOptions options = Options(11, c.frames);
    options.runs = c.runs;
    options.maxDistance = c.maxDistance;
    options.botSkill = c.skill;
    const std::vector<std::string> played = LinesOf(game::HeadlessSession(options).Play());
    EndProcess();

    game::HeadlessSession stepped(options);
    std::vector<std::string> heard;
    // Kept apart from what Finish returns, so both must match Play in content, order and count.
    stepped.Begin([&heard](const game::HeadlessRunResult& r) { heard.push_back(game::HeadlessSession::JsonLine(r)); });
    int frames = 0;
    // The first run needs no NextRun call. With 0 runs the body is still entered once, so
    // StepFrame gets called right after Begin.
    do {
      while (stepped.StepFrame()) ++frames;
    } while (stepped.NextRun());
    // Once over, the session stays over.
    EXPECT_FALSE(stepped.StepFrame()) << c.what;
    EXPECT_FALSE(stepped.NextRun()) << c.what;
    const std::vector<std::string> finished = LinesOf(stepped.Finish());
    EndProcess();

    EXPECT_EQ(finished, played) << c.what;
    EXPECT_EQ(heard, played) << c.what;
    // Must be an ASSERT: a short list ends the test here, before played[0] is read below.
    ASSERT_EQ(played.size(), static_cast<std::size_t>(c.runs)) << c.what;
    if (c.runs > 0) EXPECT_GT(frames, 0) << c.what;
    if (c.runs > 0) EXPECT_NE(played[0].find(std::string("\"ended\":\"") + c.firstEnded + "\""), std::string::npos) << c.what << played[0];
  }
}

}  // namespace
