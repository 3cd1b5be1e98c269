#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "game/autopilot.h"
#include "game/headless_driver.h"
#include "game/placed_run_track.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_piece.h"
#include "track/piece_type.h"

namespace {

// A headless run with a balloon junction laid right after the opening and a pilot that takes
// the ride.
class BalloonRunTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Shared().Reset(); }
  void TearDown() override {
    pilot.reset();
    driver.reset();
    engine::Engine::Shared().Reset();
  }

  void StartRun(std::uint32_t seed, float skill) {
    game::GameOptions options;
    options.seed = seed;
    options.balloonEarly = true;
    driver = std::make_unique<game::HeadlessDriver>(options);
    driver->Start();
    c = driver->Controller();
    p = driver->Player();
    pilot = std::make_unique<game::Autopilot>(driver->PilotView(), skill, seed);
    pilot->SetTakeBalloons(true);
    driver->beforeFrame = [this](int frame) { pilot->Update(frame); };
  }
  // Steps until `done` holds, the runner dies or the limit passes; false unless `done`.
  template <typename Done>
  bool StepUntil(Done done, int limit = 60 * 120) {
    for (int i = 0; i < limit && !p->IsDead; ++i) {
      driver->StepFrame();
      if (done()) return true;
    }
    return false;
  }

  std::unique_ptr<game::HeadlessDriver> driver;
  std::unique_ptr<game::Autopilot> pilot;
  GameController* c = nullptr;
  GamePlayer* p = nullptr;
};

TEST_F(BalloonRunTest, TheRunnerEntersRidesAndLeavesTheBalloon) {
  StartRun(3, 1.0f);
  ASSERT_TRUE(StepUntil([this] { return p->IsOnBalloon; })) << "the runner never climbed into the basket";
  EXPECT_TRUE(p->BalloonShown);
  EXPECT_NEAR(p->getRunVelocity(), 7.5f, 0.1f) << "the ride starts at the balloon's start speed";
  float widest = 0.0f;
  const int scoreBefore = p->Score;
  ASSERT_TRUE(StepUntil([&] {
    widest = std::max(widest, std::fabs(p->currentBalloonOffset));
    return !p->IsOnBalloon;
  })) << "the ride never ended";
  EXPECT_EQ(p->BalloonRidesEntered, 1);
  EXPECT_EQ(p->BalloonRidesFinished, 1) << p->BalloonHitsTaken << " hits";
  EXPECT_EQ(p->balloonDifficulty, 2);
  EXPECT_GE(p->Score - scoreBefore, 1000 * p->scoreMultiplier);
  EXPECT_GT(widest, 0.5f) << "the pilot never steered the basket";
  EXPECT_TRUE(p->SunShadowOn);
  EXPECT_EQ(p->currentBalloonOffset, 0.0f);
  std::printf("ride: widest sway %.2f m, %d hits\n", widest, p->BalloonHitsTaken);
}

}  // namespace
