/*
 * Checks the tunnel's lightning at two scales: a fog and a single tile alone in a freshly reset
 * engine, and piloted runs that fast-travel through the real tunnel. In the small setting a test
 * brings the fog to its standing density, starts a flash on the tile and compares the density step
 * by step. In the runs the tests only watch, reading the current weather and the tiles in the
 * scene after each frame. Both rest on the same rule: while a flash lasts it holds the fog's
 * density, and the fog's own fade waits until it is over.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/box_collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/null_audio_device.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/render_settings.h"
#include "game/autopilot.h"
#include "game/binding_fixture.h"
#include "game/headless_driver.h"
#include "run/game_player.h"
#include "run/run_piece.h"
#include "run/runner_effects.h"
#include "run/tunnel_fog.h"
#include "support/piloted_run.h"
#include "track/environment_set_manager.h"
#include "track/tt_animated_tile.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The tunnel's fog with a lightning tile in it, stepped as the run steps them.
class LightningTest : public ::testing::Test {
 protected:
  // The reset comes first, so that the fog, the tile and the runner are made in an empty engine
  // with a known random seed. The runner carries the "Player" tag because its collider is what the
  // tests hand to the tile's trigger.
  void SetUp() override {
    engine::Engine::Shared().Reset();
    engine::GameRandom::Shared().Seed(3);
    fog = std::make_unique<TunnelFog>();
    tile = &engine::Engine::Shared().scene().CreateObject("tt_lightning").AddComponent<TTAnimatedTile>();
    auto& runner = engine::Engine::Shared().scene().CreateObject("runner");
    runner.SetTag("Player");
    runnerCollider = &runner.AddComponent<engine::BoxCollider>();
  }
  void TearDown() override {
    // The fog goes while the engine still has its scene. `tile` and `runnerCollider` belong to
    // scene objects and must not be used after the reset.
    fog.reset();
    engine::Engine::Shared().Reset();
  }
  // The fog is no component of the scene here, so it is stepped by hand, after the engine has
  // stepped the tile.
  void Step() {
    engine::Engine::Shared().Step(kDt);
    fog->Step(kDt);
  }
  // Into the tunnel until its fog stands at its full density.
  void FogUp() {
    fog->OnPieceReached(PieceType::kTPTransitionTunnelEntrance);
    // A sign of 0 means that no fade is under way. The bound of 120 steps, two seconds, keeps a
    // fade that never ends from hanging the test.
    for (int i = 0; i < 120 && fog->fogTransitionSign != 0; ++i) Step();
    ASSERT_EQ(fog->fogTransitionSign, 0);
  }

  std::unique_ptr<TunnelFog> fog;
  TTAnimatedTile* tile = nullptr;
  engine::Collider* runnerCollider = nullptr;
};

TEST_F(LightningTest, AFlashRaisesTheFogAtAQuarterOfItsLengthAndLowersItOverTheRest) {
  struct Case {
    // The rates come from the full `max`, not from the distance to the standing fog. For 0.12 over
    // 0.4 s the rise takes 0.1 s, so 0.12 / 0.1 = 1.2 a second, and the fall takes 0.3 s, so 0.12
    // / 0.3 = 0.4 a second.
    float max, duration, risePerSecond, fallPerSecond;
  } cases[] = {{0.12f, 0.4f, 1.2f, 0.4f}, {0.15f, 0.4f, 1.5f, 0.5f}, {0.12f, 0.8f, 0.6f, 0.2f}};
  for (const auto& c : cases) {
    FogUp();
    const float start = fog->FogDensity();
    tile->LightningFlash(0.0f, c.duration, c.max);
    Step();
    // In the first case one step adds 1.2 / 60 = 0.02, taking the fog from 0.06 to 0.08.
    EXPECT_NEAR(fog->FogDensity() - start, c.risePerSecond * kDt, 1e-4f) << c.max << " " << c.duration;
    while (tile->lightningFlashFadeIn) Step();
    // The second case shows the clamp: steps of 0.025 from 0.06 reach 0.135 and then 0.16, which
    // is cut to 0.15.
    EXPECT_FLOAT_EQ(fog->FogDensity(), c.max) << "clamped at the top";
    const float top = fog->FogDensity();
    Step();
    EXPECT_NEAR(top - fog->FogDensity(), c.fallPerSecond * kDt, 1e-4f);
    for (int i = 0; i < 600 && tile->Flashing(); ++i) Step();
    EXPECT_FALSE(tile->Flashing());
    // The fall stops at the density the tunnel stood at, not at zero. In the first case that is
    // 0.06 / (0.4 / 60) = 9 steps down from 0.12.
    EXPECT_FLOAT_EQ(fog->FogDensity(), 0.06f) << "back to the tunnel's fog";
    EXPECT_FLOAT_EQ(engine::RenderSettings::Current().fogDensity, 0.06f);
    // Clears the fog, so that the next case raises it from the start.
    fog->Reset();
  }
}

TEST_F(LightningTest, TheRunnersFogFadeWaitsWhileAFlashHoldsTheDensity) {
  FogUp();
  tile->LightningFlash(0.0f, 0.4f, 0.12f);
  Step();
  // Asked for in the middle of the rise: the next step must still add the flash's 0.02 and take
  // nothing off for the fade.
  fog->StartFogFadeOut();
  const float before = fog->FogDensity();
  Step();
  EXPECT_NEAR(fog->FogDensity() - before, 1.2f * kDt, 1e-4f) << "only the flash moves the density";
  for (int i = 0; i < 600 && tile->Flashing(); ++i) Step();
  EXPECT_FALSE(fog->FlashHolds());
  // The fade was only held back, not dropped, so it now runs down to zero without being asked for
  // again.
  for (int i = 0; i < 600 && fog->fogTransition; ++i) Step();
  EXPECT_FLOAT_EQ(fog->FogDensity(), 0.0f) << "the fog's own fade went on after the flash";
}

TEST_F(LightningTest, ZeroLengthsActAtOnce) {
  FogUp();
  const float before = fog->FogDensity();
  // A quarter of no length would leave nothing to divide by, so such a flash is over before the
  // call returns and never takes hold of the density.
  tile->LightningFlash(0.0f, 0.0f, 0.12f);
  EXPECT_FALSE(tile->Flashing());
  EXPECT_FALSE(fog->FlashHolds());
  Step();
  EXPECT_FLOAT_EQ(fog->FogDensity(), before) << "a flash of no length leaves the fog as it was";
  // Zero here means that the fade out is finished on the next step, not that it stands still.
  fog->fogFadeOutSpeed = 0.0f;
  fog->StartFogFadeOut();
  Step();
  EXPECT_FLOAT_EQ(fog->FogDensity(), 0.0f);
  EXPECT_FALSE(fog->fogTransition);
}

TEST_F(LightningTest, TheRunnerStartsAFlashOnlyInTheTunnelsFogOutsideAWhiteout) {
  tile->OnTriggerEnter(*runnerCollider);
  EXPECT_FALSE(tile->Flashing()) << "no fog";
  FogUp();
  // The fog stands at its density here, so the whiteout alone is what keeps the flash from
  // starting.
  fog->WhiteoutFadeIn(0.2f, 1.0f);
  tile->OnTriggerEnter(*runnerCollider);
  EXPECT_FALSE(tile->Flashing()) << "in the whiteout";
  // Ends the whiteout but takes the fog with it, hence the second FogUp before the contact that
  // must succeed.
  fog->Reset();
  FogUp();
  tile->OnTriggerEnter(*runnerCollider);
  ASSERT_TRUE(tile->Flashing());
  EXPECT_TRUE(tile->lightningFlashDelay);
  // The delay and the peak are drawn at random from half-open ranges: 0.01 up to 0.4 seconds, and
  // 0.1 up to 0.15 in density.
  EXPECT_GE(tile->lightningFlashDelayTime, 0.01f);
  EXPECT_LT(tile->lightningFlashDelayTime, 0.4f);
  EXPECT_GE(tile->lightningFlashMaxFogDensity, 0.1f);
  EXPECT_LT(tile->lightningFlashMaxFogDensity, 0.15f);
}

// Through the real tunnel: a fast-travel ticket takes the runner there at once.
class TunnelLightningRunTest : public BindingTest {};

TEST_F(TunnelLightningRunTest, LightningFlashesInTheTunnelOfARealRun) {
  PilotedRun run(Options(5, game::kHeadlessRunFrameCap), 5);
  game::HeadlessDriver* driver = run.driver.get();
  const int inForce = EnvironmentSetManager::SharedInstance().CurrentEnvironmentSetId();
  int destination = -1;
  // Takes the first listed id that is not in force. With no other set, -1 remains and the
  // assertion stops the test.
  for (int id : EnvironmentSetManager::SharedInstance().LocalIds())
    if (id != inForce && destination < 0) destination = id;
  ASSERT_GE(destination, 0);
  driver->Player()->Effects->StartFastTravel(destination);
  float brightest = 0.0f;
  bool flashed = false;
  for (int frame = 0; frame < 60 * 60 && !driver->Player()->IsDead; ++frame) {
    driver->StepFrame();
    const RunPiece* on = driver->Player()->OnTrackPiece;
    const bool middle = on != nullptr && (on->TrackType() == PieceType::kTPTransitionTunnelMiddle ||
                                          on->TrackType() == PieceType::kTPTransitionTunnelMiddle2);
    auto* weather = dynamic_cast<TunnelFog*>(TunnelWeather::Current());
    ASSERT_NE(weather, nullptr);
    // Only flashes on the two middle piece types count. The peak must then exceed 0.06, the
    // density at which the tunnel's fog stands without a flash.
    if (middle && weather->FlashHolds()) {
      flashed = true;
      brightest = std::max(brightest, weather->FogDensity());
    }
  }
  EXPECT_TRUE(flashed);
  EXPECT_GT(brightest, 0.06f);
}

// Before each whiteout of the change of set the tunnel's lightning flashes, half a second
// before the white rises; the bolts strike and the thunder is heard.
TEST_F(TunnelLightningRunTest, LightningAnnouncesTheWhiteoutAndIsSeenAndHeard) {
  PilotedRun run(Options(5, game::kHeadlessRunFrameCap), 5);
  game::HeadlessDriver* driver = run.driver.get();
  const int inForce = EnvironmentSetManager::SharedInstance().CurrentEnvironmentSetId();
  int destination = -1;
  for (int id : EnvironmentSetManager::SharedInstance().LocalIds())
    if (id != inForce && destination < 0) destination = id;
  ASSERT_GE(destination, 0);
  driver->Player()->Effects->StartFastTravel(destination);
  int whiteouts = 0, preFlashes = 0, boltFrames = 0;
  bool wasDelayed = false, flashedInThisDelay = false;
  float preFlashPeak = 0.0f;
  for (int frame = 0; frame < 60 * 60 && !driver->Player()->IsDead; ++frame) {
    driver->StepFrame();
    auto* fog = dynamic_cast<TunnelFog*>(TunnelWeather::Current());
    ASSERT_NE(fog, nullptr);
    for (engine::GameObject* root : engine::Engine::Shared().scene().roots()) {
      if (root == nullptr || !fog->whiteoutDelay) continue;
      for (const auto* tile : root->GetComponentsInChildren<TTAnimatedTile>()) {
        // A flash before a whiteout is told from one set off by the runner by its peak, compared
        // exactly with the constant.
        if (!tile->Flashing() || tile->lightningFlashMaxFogDensity != TunnelFog::kPreFlashDensity) continue;
        // Checked only on the first frame the flash is seen in a delay: the time left is longest
        // then, so later frames need no check.
        if (!flashedInThisDelay) EXPECT_LE(fog->whiteoutDelayTime, TunnelFog::kPreFlashLead) << "in the last half second";
        flashedInThisDelay = true;
        preFlashPeak = std::max(preFlashPeak, fog->FogDensity());
      }
    }
    // The delay going from on to off marks one whiteout. However many tiles flashed during it, it
    // adds at most one to `preFlashes`.
    if (wasDelayed && !fog->whiteoutDelay) {
      ++whiteouts;
      preFlashes += flashedInThisDelay ? 1 : 0;
      flashedInThisDelay = false;
    }
    // Updated after the comparison above, which needs the value of the frame before.
    wasDelayed = fog->whiteoutDelay;
    for (engine::GameObject* root : engine::Engine::Shared().scene().roots()) {
      if (root == nullptr) continue;
      for (const auto* tile : root->GetComponentsInChildren<TTAnimatedTile>()) {
        // Adds one for each bolt with particles on each frame, over all tiles and not just during
        // a delay: two bolts seen for ten frames add 20.
        for (const auto* bolt : tile->gameObject().GetComponentsInChildren<engine::ParticleSystem>())
          if (!bolt->particles().empty()) ++boltFrames;
      }
    }
  }
  EXPECT_GT(whiteouts, 0);
  EXPECT_GT(preFlashes, 0) << "a whiteout in the tunnel's middle comes after a flash";
  // 0.15 is the ceiling for flashes the runner sets off, so the one before a whiteout must be
  // brighter than any of those.
  EXPECT_GT(preFlashPeak, 0.15f) << "the flash brightens the tunnel's fog";
  EXPECT_GT(boltFrames, 0) << "the bolts were seen";
  ASSERT_NE(driver->NullAudio(), nullptr);
  EXPECT_GT(driver->NullAudio()->StartsOf("Lightning01"), 0) << "the thunder was heard";
}

}  // namespace

