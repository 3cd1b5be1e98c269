#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "engine/input/input.h"
#include "engine/json.h"
#include "game/autopilot.h"
#include "game/headless_driver.h"
#include "game/headless_session.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/touch_input.h"

namespace {

game::GameOptions SessionOptions(int runs, float skill, float maxDistance) {
  game::GameOptions options;
  options.seed = 1;
  options.runs = runs;
  options.botSkill = skill;
  options.maxDistance = maxDistance;
  options.frames = game::kHeadlessRunFrameCap;
  options.json = true;
  return options;
}

// A track the builder can lay is one a runner can survive: a pilot that never misses
// reaches the distance limit on every seed, without a stumble. (The runs are cut at 1.5 km
// to keep the test short; the headless command plays them to 10 km in the same way.)
TEST(AutopilotTest, PerfectPilotSurvivesEverySeed) {
  constexpr float kMetres = 1500.0f;
  const auto results = game::HeadlessSession(SessionOptions(20, 1.0f, kMetres)).Play();
  ASSERT_EQ(results.size(), 20u);
  for (const auto& r : results) {
    SCOPED_TRACE(r.seed);
    EXPECT_EQ(r.report.deathType, -2) << r.report.deathName << " at " << r.report.distance << " m";
    EXPECT_GE(r.report.distance, kMetres);
    EXPECT_EQ(r.report.stumbles, 0);
    // It steers for the coins and fires the power the meter makes ready (a run that spends
    // most of its 1.5 km on a head start may not fill the meter at all).
    EXPECT_GT(r.report.coins, 0);
    double meterFills = 0.0;
    for (const auto& [name, value] : r.stats)
      if (name == "CoinMeterFills") meterFills = value;
    if (meterFills > 0.0) EXPECT_GT(r.report.powersUsed, 0);
  }
}

// A pilot that errs now and then dies in different ways, the pack among them (a hasty swipe
// for a corner is a stumble, and a second one soon after lets the chasers catch the runner),
// and later than one that never acts.
TEST(AutopilotTest, DefaultSkillEndsRunsInSeveralWays) {
  // Runs are cut at 1 km to keep the test short; about half end before.
  const auto results = game::HeadlessSession(SessionOptions(50, game::Autopilot::kDefaultSkill, 1000.0f)).Play();
  ASSERT_EQ(results.size(), 50u);
  std::set<std::string> deaths;
  int ended = 0;
  float total = 0.0f;
  for (const auto& r : results) {
    if (r.report.ended) {
      ended += 1;
      deaths.insert(r.report.deathName);
    }
    total += r.report.distance;
  }
  EXPECT_GE(ended, 12);
  EXPECT_GE(deaths.size(), 3u);
  EXPECT_EQ(deaths.count("Baboon"), 1u);
  const auto idle = game::HeadlessSession(SessionOptions(5, 0.0f, 0.0f)).Play();
  float idleTotal = 0.0f;
  for (const auto& r : idle) idleTotal += r.report.distance;
  EXPECT_GT(total / 50.0f, 5.0f * idleTotal / 5.0f);
}

TEST(AutopilotTest, SameArgumentsPrintTheSameBytes) {
  auto options = SessionOptions(3, 0.7f, 3000.0f);
  std::ostringstream first, second;
  game::HeadlessSession(options).Run(first);
  game::HeadlessSession(options).Run(second);
  EXPECT_EQ(first.str(), second.str());

  std::istringstream lines(first.str());
  std::string line;
  int runLines = 0;
  while (std::getline(lines, line)) {
    const auto json = engine::ParseJson(line);
    ASSERT_TRUE(json.has_value()) << line;
    if (json->contains("summary")) {
      EXPECT_TRUE(json->contains("median_distance") && json->contains("best_distance")) << line;
      continue;
    }
    for (const char* key : {"run", "seed", "distance", "score", "coins", "gems", "death", "stumbles", "pieces", "frames",
                            "sim_seconds"})
      EXPECT_TRUE(json->contains(key)) << key << " in " << line;
    EXPECT_EQ((*json)["seed"].get<int>(), 1 + runLines);
    runLines += 1;
  }
  EXPECT_EQ(runLines, 3);

  options.json = false;
  std::ostringstream plain;
  game::HeadlessSession(options).Run(plain);
  EXPECT_NE(plain.str().find("run 0 (seed 1): "), std::string::npos) << plain.str();
}

// The pilot's double tap reaches the power through the touch input, as two taps would.
TEST(AutopilotTest, DoubleTapUsesThePowerThroughTheTouchInput) {
  game::GameOptions options;
  options.seed = 2;
  game::HeadlessDriver driver(options);
  driver.Start();
  game::AutopilotView view = driver.PilotView();
  game::Autopilot pilot(view, 1.0f, 2);
  driver.beforeFrame = [&pilot](int frame) { pilot.Update(frame); };
  GameController& c = *driver.Controller();
  // Taps count once the intro is over (the camera's swoop).
  for (int i = 0; i < 30 || c.IsIntroScene; ++i) driver.StepFrame();

  c.IsTutorialMode = true;
  c.TutorialID = TutorialLesson::Meter;
  c.tutorialPowerUsed = false;
  for (int i = 0; i < 12 && !c.tutorialPowerUsed; ++i) driver.StepFrame();
  EXPECT_TRUE(c.tutorialPowerUsed);
  EXPECT_GE(pilot.GesturesMade(), 1);
}

}  // namespace
