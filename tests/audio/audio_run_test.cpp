/*
 * Plays whole headless runs with the autopilot steering and checks the sound side from what the
 * null device recorded. PlayAndHear builds the driver and pilot, plays, and returns the names of
 * the clips heard. Both objects stay in the fixture, so a test can inspect them or play on. The
 * shared engine is reset before and after each test to keep one run's state out of the next.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/engine.h"
#include "engine/null_audio_device.h"
#include "game/autopilot.h"
#include "game/headless_driver.h"
#include "run/audio_manager.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/runner_effects.h"

namespace {

// A whole headless run with the autopilot: the null device records what the run started.
class AudioRunTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Shared().Reset(); }
  // The pilot was built from the driver's view, so it goes first, then the driver; the shared
  // engine is reset last, when neither is left to use it.
  void TearDown() override {
    pilot.reset();
    driver.reset();
    engine::Engine::Shared().Reset();
  }

  std::set<std::string> PlayAndHear(std::uint32_t seed, int frames) {
    game::GameOptions options;
    options.seed = seed;
    options.frames = frames;
    driver = std::make_unique<game::HeadlessDriver>(options);
    driver->Start();
    game::AutopilotView view = driver->PilotView();
    pilot = std::make_unique<game::Autopilot>(view, 1.0f, seed);
    // The hook reads the pilot member at each frame, so a pilot must be in place whenever the
    // driver plays.
    driver->beforeFrame = [this](int frame) { pilot->Update(frame); };
    driver->PlayOn(frames);
    // A set drops repeats: it tells whether a clip was heard, not how often.
    std::set<std::string> heard;
    for (const engine::AudioStart& start : driver->NullAudio()->Starts()) heard.insert(start.clip);
    return heard;
  }

  std::unique_ptr<game::HeadlessDriver> driver;
  std::unique_ptr<game::Autopilot> pilot;
};

TEST_F(AudioRunTest, ARunIsHeardCoinsJumpsFootstepsAndItsMusic) {
  const std::set<std::string> heard = PlayAndHear(3, 1800);
  ASSERT_NE(driver->Audio(), nullptr);
  EXPECT_EQ(driver->Controller()->Audio, driver->Audio());
  EXPECT_EQ(driver->Player()->Audio, driver->Audio());
  EXPECT_GT(driver->Player()->CoinCountTotal, 0);
  for (const char* clip : {"coin", "character_jump", "Music_fernholt"}) {
    EXPECT_TRUE(heard.count(clip)) << clip << " was not heard";
  }
  // Either turn clip will do, as the test does not fix which way the course bends.
  EXPECT_TRUE(heard.count("character_turn_left") || heard.count("character_turn_right"));
  bool footstep = false;
  for (const std::string& clip : heard) footstep = footstep || clip.rfind("character_footstep_", 0) == 0;
  EXPECT_TRUE(footstep);
}

// The pause silences everything; the countdown after it brings the running magnet back.
TEST_F(AudioRunTest, AfterAPauseTheRunningEffectsLoopComesBack) {
  PlayAndHear(3, 120);
  GameController& c = *driver->Controller();
  driver->Player()->Effects->StartVacuum(60.0f);
  const engine::NullAudioDevice& device = *driver->NullAudio();
  // The magnet's loop plays on the source named StumbleProof, so that source is followed through
  // the pause and the countdown.
  const auto loop = driver->Audio()->Sources().StumbleProof;
  driver->PlayOn(130);
  ASSERT_EQ(device.ClipName(loop), "qix_MagicMagnet_01");
  ASSERT_TRUE(device.IsPlaying(loop));
  c.OnPauseClickedUI();
  driver->PlayOn(160);
  EXPECT_FALSE(device.IsPlaying(loop));
  c.OnUnPauseClickedUI();
  // The run is still counting down here, and the loop must stay silent until the countdown has
  // ended.
  driver->PlayOn(300);
  EXPECT_TRUE(c.IsInCountdown);
  EXPECT_FALSE(device.IsPlaying(loop));
  driver->PlayOn(400);
  EXPECT_FALSE(c.IsInCountdown);
  EXPECT_TRUE(device.IsPlaying(loop));
  EXPECT_EQ(device.ClipName(loop), "qix_MagicMagnet_01");
}

// What is heard draws from the audio's own random source: the run stays the same run.
TEST_F(AudioRunTest, SoundNeverChangesTheRun) {
  PlayAndHear(8, 900);
  // The results are copied out now because the driver that holds them is replaced below.
  const float withSound = driver->Controller()->DistanceTraveled;
  const int scoreWithSound = driver->Player()->Score;
  driver->Audio()->Unbind();
  // The same seed again, this time with nobody listening from the first frame.
  game::GameOptions options;
  options.seed = 8;
  pilot.reset();
  driver = std::make_unique<game::HeadlessDriver>(options);
  driver->Start();
  driver->Audio()->Unbind();
  game::AutopilotView view = driver->PilotView();
  pilot = std::make_unique<game::Autopilot>(view, 1.0f, 8);
  driver->beforeFrame = [this](int frame) { pilot->Update(frame); };
  driver->PlayOn(900);
  // The comparison is exact even for the float, so the smallest drift between the two runs fails
  // the test.
  EXPECT_EQ(driver->Controller()->DistanceTraveled, withSound);
  EXPECT_EQ(driver->Player()->Score, scoreWithSound);
}

}  // namespace
