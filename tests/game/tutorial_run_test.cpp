#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "game/autopilot.h"
#include "game/headless_driver.h"
#include "game/headless_hud.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_piece.h"
#include "run/run_prefs.h"
#include "run/touch_input.h"
#include "track/piece_type.h"

namespace {

using Hint = game::HeadlessHud::Hint;

// Two minutes of play: the lessons take about a minute and a half, with a retry or two.
constexpr int kTutorialFrameLimit = 60 * 120;

// A new player's first run, headless, played from the first lesson on by an autopilot that
// misses nothing, so each lesson is met once unless the test kills the runner.
class TutorialRunTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Shared().Reset(); }
  void TearDown() override {
    pilot.reset();
    driver.reset();
    engine::Engine::Shared().Reset();
  }

  void StartTutorial(std::uint32_t seed) {
    game::GameOptions options;
    options.seed = seed;
    options.tutorial = true;
    driver = std::make_unique<game::HeadlessDriver>(options);
    driver->Start();
    c = driver->Controller();
    p = driver->Player();
    hud = driver->Hud();
    game::AutopilotView view = driver->PilotView();
    pilot = std::make_unique<game::Autopilot>(view, 1.0f, seed);
    driver->beforeFrame = [this](int frame) { pilot->Update(frame); };
  }
  // Steps until `done` holds; false when the limit came first.
  template <typename Done>
  bool StepUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      driver->StepFrame();
    }
    return done();
  }

  std::unique_ptr<game::HeadlessDriver> driver;
  std::unique_ptr<game::Autopilot> pilot;
  GameController* c = nullptr;
  GamePlayer* p = nullptr;
  game::HeadlessHud* hud = nullptr;
};

const std::vector<Hint> kLessonHints = {Hint::Jump, Hint::Kestor, Hint::Turn, Hint::Slide,
                                        Hint::Avoid, Hint::Tilt, Hint::Meter};

TEST_F(TutorialRunTest, TheLessonsRunInOrderAndTheTutorialEndsIntoTheRun) {
  StartTutorial(1);
  ASSERT_TRUE(c->IsTutorialMode);
  ASSERT_TRUE(StepUntil([&] { return !c->IsTutorialMode; }, kTutorialFrameLimit))
      << "stuck in lesson " << ToInt(c->TutorialID) << ", segment " << c->TutorialSegmentID;
  EXPECT_EQ(hud->HintsShown(), kLessonHints);
  EXPECT_EQ(c->TutorialID, TutorialLesson::Done);
  // The companion was caught and the filled meter's power used, as the lessons asked.
  EXPECT_TRUE(c->kestorPowerUsed);
  EXPECT_TRUE(c->tutorialPowerUsed);
  EXPECT_GT(hud->PromptCount(game::HeadlessHud::Prompt::SwipeUp), 0);
  EXPECT_EQ(c->Prefs->GetInt("ShowTutorial", 0), 2);
  EXPECT_FALSE(p->IsDead);
  // The run goes on from the tutorial's end, now crediting distance.
  const float atEnd = c->DistanceTraveled;
  for (int i = 0; i < 120; ++i) driver->StepFrame();
  EXPECT_GT(c->DistanceTraveled, atEnd);
}

TEST_F(TutorialRunTest, ADeathInALessonRunsThatLessonAgainAndTheTutorialStillEnds) {
  // The jump lesson lays itself again on a retry; later ones come back through the track.
  for (const TutorialLesson lesson : {TutorialLesson::Jump, TutorialLesson::Slide}) {
    SCOPED_TRACE(ToInt(lesson));
    StartTutorial(2);
    ASSERT_TRUE(StepUntil(
        [&] {
          return c->TutorialID == lesson && c->tutorialObjectShowing != nullptr && !p->IsJumping && !p->IsSliding;
        },
        kTutorialFrameLimit));
    p->Kill(DeathTypes::SceneryTree, 0.0f);
    ASSERT_TRUE(StepUntil([&] { return p->IsDead; }, 120));
    ASSERT_TRUE(StepUntil([&] { return !p->IsDead; }, 300));
    EXPECT_FALSE(driver->Report().ended) << "a lesson's death restarts it";
    ASSERT_TRUE(StepUntil([&] { return !c->IsTutorialMode; }, kTutorialFrameLimit))
        << "stuck in lesson " << ToInt(c->TutorialID) << ", segment " << c->TutorialSegmentID;
    std::vector<Hint> expected = kLessonHints;
    expected.insert(expected.begin() + ToInt(lesson), kLessonHints[static_cast<std::size_t>(ToInt(lesson))]);
    EXPECT_EQ(hud->HintsShown(), expected);
    EXPECT_FALSE(p->IsDead);
  }
}

TEST_F(TutorialRunTest, TheTiltLessonsFlatStraightAsksForItsCoinsUntilTheRunnerLeavesIt) {
  StartTutorial(1);
  using Prompt = game::HeadlessHud::Prompt;
  ASSERT_TRUE(StepUntil([&] { return hud->CollectCoinsHintShown() || !c->IsTutorialMode; }, kTutorialFrameLimit));
  ASSERT_TRUE(hud->CollectCoinsHintShown()) << "the tutorial ended without the hint";
  EXPECT_EQ(c->TutorialID, TutorialLesson::Tilt);
  ASSERT_NE(p->OnTrackPiece, nullptr);
  const RunPiece* flat = p->OnTrackPiece;
  EXPECT_EQ(flat->TrackType(), PieceType::kTPStraightFlat);
  EXPECT_TRUE(flat->IsTutorialPiece());
  ASSERT_TRUE(StepUntil([&] { return p->OnTrackPiece != flat; }, 600));
  EXPECT_FALSE(hud->CollectCoinsHintShown()) << "the next piece takes the hint away";
  ASSERT_TRUE(StepUntil([&] { return !c->IsTutorialMode; }, kTutorialFrameLimit));
  EXPECT_EQ(hud->PromptCount(Prompt::CollectCoins), 1) << "one lesson, one flat straight";
  EXPECT_FALSE(hud->CollectCoinsHintShown());
}

}  // namespace
