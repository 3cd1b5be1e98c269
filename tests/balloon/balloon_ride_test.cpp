/*
 * Plays balloon rides in a headless game and checks their start, steering, hits, end and what they
 * leave behind. Tests reach a ride in two ways: StartRun lets a pilot take a junction laid early
 * on the track, while StartRideMidRun puts the runner straight into the basket and holds a chosen
 * tilt. From there they step frames, deliver triggers by hand and read the player, the camera, the
 * sound and the sky. One test leaves the game out and steps the steering formulas alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/engine.h"
#include "engine/material.h"
#include "engine/render_settings.h"
#include "engine/render_state.h"
#include "engine/input/input.h"
#include "engine/null_audio_device.h"
#include "engine/particle_system.h"
#include "run/runner_look.h"
#include "game/chase_camera_link.h"
#include "run/audio_manager.h"
#include "run/game_input.h"
#include "run/touch_input.h"
#include "run/qix_game_camera.h"
#include "run/run_formulas.h"
#include "run/run_pickups.h"
#include "run/run_profile.h"
#include "track/environment_set_manager.h"
#include "track/track_builder.h"
#include "track/track_piece.h"
#include "game/autopilot.h"
#include "game/headless_driver.h"
#include "game/placed_run_track.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_piece.h"
#include "track/piece_type.h"
#include "support/piloted_run_test.h"

namespace {

// Looked up on each call, so no reference to the material is kept across an engine reset.
engine::Material& Sky() { return engine::Engine::Shared().render().GetMaterial("Sky"); }

// A headless run with a balloon junction laid right after the opening and a pilot that takes
// the ride.
class BalloonRunTest : public PilotedRunTest {
 protected:
  void StartRun(std::uint32_t seed, float skill) {
    game::GameOptions options;
    options.seed = seed;
    options.balloonEarly = true;
    StartPiloted(options, skill);
    // Taken only now because both pointers lead into the driver that StartPiloted has just set up.
    c = driver->Controller();
    p = driver->Player();
    pilot->SetTakeBalloons(true);
  }
  // Steps until `done` holds, the runner dies or the limit passes; false unless `done`.
  template <typename Done>
  bool StepUntil(Done done, int limit = 60 * 120) {
    // The default limit is 7200 frames, two minutes at 60 a second. The condition is tested after
    // each step, so at least one frame passes even if it already held, and a death in the very
    // frame that fulfils it still counts as success.
    for (int i = 0; i < limit && !p->IsDead; ++i) {
      driver->StepFrame();
      if (done()) return true;
    }
    return false;
  }

  // A run under way, then the runner put into the basket on the piece it is on, steered by
  // the tilt the test holds (unclamped lean, as the input reports it).
  void StartRideMidRun(std::uint32_t seed = 5, bool stumbleProof = false) {
    game::GameOptions options;
    options.seed = seed;
    driver = std::make_unique<game::HeadlessDriver>(options);
    driver->Start();
    c = driver->Controller();
    p = driver->Player();
    // Runs before each frame, so a test steers simply by changing `tilt`; no pilot is at work
    // here.
    driver->beforeFrame = [this](int) { HoldTilt(); };
    // Past the start's camera swoop, in which the tilt is not read.
    for (int i = 0; i < 1200 && (i < 150 || c->IsIntroScene || driver->CameraLink()->InFlyMode()); ++i) driver->StepFrame();
    // The warm-up lasts 150 to 1200 frames, going beyond 150 only while the intro or the camera's
    // flight goes on. A runner killed in it could not ride.
    ASSERT_FALSE(p->IsDead);
    if (stumbleProof) {
      // Set up and given a frame before the ride begins, so the basket is entered with the effect
      // already showing.
      p->NoStumble = true;
      driver->Pickups()->Effects.View->Show("StumbleProof:restart");
      driver->StepFrame();
    }
    p->EnterBalloon();
  }
  void HoldTilt() {
    // The input leans by (sensitivity + 0.5) x 20 x a|a| of the device's sideways gravity.
    const float gain = 20.0f * (driver->Input()->Sensitivity() + 0.5f);
    // Solves the input's law for a. With a sensitivity of 0.5 the gain is 20, so a tilt of -4
    // gives -sqrt(0.2), about -0.447, and the input turns that back into -4. The cap at 1 keeps
    // the root in the next line real.
    const float a = std::copysign(std::sqrt(std::min(std::fabs(tilt) / gain, 1.0f)), tilt);
    // The z part completes a vector of length 1, as gravity has on a device held still.
    engine::Input::Shared().SetAcceleration(glm::vec3(a, 0.0f, -std::sqrt(1.0f - a * a)));
  }
  void Seconds(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.6 s is 36 frames. The loop ends early when the
    // runner dies, so a caller that needs the full time must check that it lived.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f) && !p->IsDead; ++i) driver->StepFrame();
  }
  // Hands the player a failure trigger directly, so hits can be timed without an obstacle on the
  // track.
  void Hit() { p->OnTriggerEnter(RunCollider{GamePlayer::kBalloonFailLayer, "Untagged", true}); }

  // The lean the input should report, positive to the right; values past full tilt are allowed.
  float tilt = 0.0f;
  // Both pointers belong to the driver and are valid only until it is replaced or reset; each
  // start sets them again.
  GameController* c = nullptr;
  GamePlayer* p = nullptr;
};

TEST_F(BalloonRunTest, TheRunnerEntersRidesAndLeavesTheBalloon) {
  StartRun(3, 1.0f);
  // StepUntil also returns false when the runner dies, so this catches a crash on the way as well
  // as a missed junction.
  ASSERT_TRUE(StepUntil([this] { return p->IsOnBalloon; })) << "the runner never climbed into the basket";
  EXPECT_TRUE(p->BalloonShown);
  EXPECT_NEAR(p->getRunVelocity(), 7.5f, 0.1f) << "the ride starts at the balloon's start speed";
  float widest = 0.0f;
  const int scoreBefore = p->Score;
  ASSERT_TRUE(StepUntil([&] {
    // Collected on each frame of the wait, because the offset is back at 0 once the ride is over.
    widest = std::max(widest, std::fabs(p->currentBalloonOffset));
    return !p->IsOnBalloon;
  })) << "the ride never ended";
  EXPECT_EQ(p->BalloonRidesEntered, 1);
  EXPECT_EQ(p->BalloonRidesFinished, 1) << p->BalloonHitsTaken << " hits";
  // A run starts at difficulty 1, and only a completed ride raises it.
  EXPECT_EQ(p->balloonDifficulty, 2);
  // A lower bound: the reward is 1000 times the multiplier, and other points may come in during
  // the ride.
  EXPECT_GE(p->Score - scoreBefore, 1000 * p->scoreMultiplier);
  EXPECT_GT(widest, 0.5f) << "the pilot never steered the basket";
  EXPECT_TRUE(p->SunShadowOn);
  EXPECT_EQ(p->currentBalloonOffset, 0.0f);
  // The fall piece after the exit only ends rides: no second one starts there.
  Seconds(3.0f);
  EXPECT_FALSE(p->IsOnBalloon);
  EXPECT_EQ(p->BalloonRidesEntered, 1);
  EXPECT_FALSE(p->BalloonShown) << "the basket goes 1.5 s after the ride";
}

TEST_F(BalloonRunTest, TheRideIsHeardAndSeenWhileItLasts) {
  StartRun(3, 1.0f);
  ASSERT_TRUE(StepUntil([this] { return p->IsOnBalloon && p->OnTrackPiece->IsBalloon(); }));
  // Gives the fades time to finish, since the fog and the sky's tint are compared with their final
  // values.
  Seconds(1.0f);
  ASSERT_TRUE(p->IsOnBalloon);
  const AudioSources& sources = driver->Audio()->Sources();
  engine::NullAudioDevice& device = *driver->NullAudio();
  EXPECT_EQ(device.ClipName(sources.StumbleProof), "qix_BalloonMotorLoop");
  EXPECT_TRUE(device.IsPlaying(sources.StumbleProof));
  EXPECT_NEAR(device.Pitch(sources.StumbleProof), p->balloonMotorPitch, 1e-4f);
  EXPECT_EQ(device.ClipName(sources.Music), "Music_Balloon");
  // The camera takes two thirds of the basket's offset: 3 m to the side gives 2.
  EXPECT_NEAR(driver->Camera()->BalloonXOffset, p->currentBalloonOffset / 1.5f, 1e-4f);
  EXPECT_FALSE(p->SunShadowOn);
  EXPECT_FLOAT_EQ(engine::RenderSettings::Current().fogDensity, 0.015f) << "the entrance brings the balloon's fog";
  EXPECT_FLOAT_EQ(Sky().GetFloat("_TintValue"), 0.3f);
  EXPECT_FALSE(p->Jump(0.0f)) << "no jumps from the basket";
  EXPECT_FALSE(p->Slide(false));
  ASSERT_TRUE(StepUntil([this] { return !p->IsOnBalloon; }));
  Seconds(1.5f);
  EXPECT_FALSE(device.IsPlaying(sources.StumbleProof)) << "the motor stops with the ride";
  EXPECT_FLOAT_EQ(engine::RenderSettings::Current().fogDensity, 0.0f) << "the ride's end takes the fog away";
  EXPECT_FLOAT_EQ(Sky().GetFloat("_TintValue"), 0.0f);
  EXPECT_EQ(driver->Camera()->BalloonXOffset, 0.0f);
}

// The steering law on its own: full tilt, recentring and the bank.
TEST(BalloonSteering, TheLawOfTheBasket) {
  struct Case {
    const char* name;
    float tilt;
    float startOffset;
    bool recentre;
    float seconds;
    float offsetLo, offsetHi;
  };
  const Case cases[] = {
      {"full right tilt reaches the right edge", 4.0f, 0.0f, false, 3.0f, 5.3f, 5.5f},
      {"full left tilt reaches the left edge", -4.0f, 0.0f, false, 3.0f, -5.5f, -5.3f},
      {"a tilt past full is full", 40.0f, 0.0f, false, 3.0f, 5.3f, 5.5f},
      {"no tilt stays put", 0.0f, 2.0f, false, 2.0f, 2.0f, 2.0f},
      {"recentring wins over any tilt", 4.0f, 5.0f, true, 6.0f, -0.05f, 0.05f},
  };
  constexpr float dt = 1.0f / 60.0f;
  for (const Case& c : cases) {
    float offset = c.startOffset, velocity = 0.0f, bank = 0.0f;
    for (int i = 0; i < static_cast<int>(c.seconds / dt); ++i) {
      // The order matters: the speed is worked out from the offset before the move, then the
      // offset and the bank are stepped with that new speed.
      velocity = RunFormulas::StepBalloonSideSpeed(velocity, offset, c.tilt, c.recentre, dt);
      offset = RunFormulas::StepBalloonOffset(offset, velocity, dt);
      bank = RunFormulas::StepBalloonBank(bank, velocity, dt);
      // Checked at each step, so an overshoot that later corrects itself is caught too.
      ASSERT_LE(std::fabs(offset), 5.5f) << c.name;
      ASSERT_LE(std::fabs(velocity), 11.0f) << c.name;
    }
    EXPECT_GE(offset, c.offsetLo) << c.name;
    EXPECT_LE(offset, c.offsetHi) << c.name;
  }
  // Both values fit 5.5 m/s for each unit of tilt with a cap of 11: -1 gives -5.5, while 4 would
  // give 22 and is held at 11.
  EXPECT_FLOAT_EQ(RunFormulas::BalloonTargetSideSpeed(4.0f), 11.0f);
  EXPECT_FLOAT_EQ(RunFormulas::BalloonTargetSideSpeed(-1.0f), -5.5f);
  // Near the edge the basket slows: 0.5 m short of it, no faster than 2.5 m/s.
  EXPECT_FLOAT_EQ(RunFormulas::StepBalloonSideSpeed(11.0f, 5.0f, 4.0f, false, dt), 2.5f);
}

TEST_F(BalloonRunTest, FullTiltSwaysTheBasketToTheEdgeAndBanksItNearlyThirtyDegrees) {
  StartRideMidRun();
  tilt = -4.0f;
  Seconds(1.5f);
  // Confirms that HoldTilt's inverse and the input's law cancel out, so a failure further down
  // concerns the basket and not the tilt.
  EXPECT_NEAR(GameInput::PlayerXOffsetUnclamped(), -4.0f, 0.05f) << "the held tilt reaches the input";
  EXPECT_LT(p->currentBalloonOffset, -5.3f);
  tilt = 4.0f;
  float bank = 0.0f;
  for (int i = 0; i < 90; ++i) {
    driver->StepFrame();
    // The largest bank of the sweep is kept, because the basket slows near the edge and the last
    // frame may show less.
    bank = std::max(bank, p->currentBalloonRotation);
  }
  EXPECT_GT(p->currentBalloonOffset, 5.3f);
  EXPECT_GT(bank, 25.0f);
  EXPECT_LE(bank, 30.0f);
  // The model and the body follow the basket; the camera looks a little that way.
  const glm::vec3 side = p->balloonModelOffset;
  // A length has no sign, so this comparison works only because the basket has ended on the right,
  // where the offset is positive.
  EXPECT_NEAR(glm::length(side), p->currentBalloonOffset, 1e-3f);
  // The body moves by nine tenths of the basket's offset: at 5.4 m it is 4.86 m out.
  EXPECT_NEAR(glm::length(p->colliderOffset), p->currentBalloonOffset * 0.9f, 1e-3f);
  EXPECT_NEAR(driver->Camera()->BalloonXOffset, p->currentBalloonOffset / 1.5f, 1e-4f);
}

TEST_F(BalloonRunTest, HitsCountOnceWithinHalfASecondAndTheSecondDooms) {
  struct Case {
    const char* name;
    std::vector<float> gaps;  // seconds before each hit
    int hits;
  };
  // Each gap counts from the hit before it. In the last case the hits fall at 0.2, 0.8 and 1.1 s:
  // the second comes 0.6 s after the first and counts, the third only 0.3 s after the second and
  // does not.
  const Case cases[] = {
      {"one hit", {0.2f}, 1},
      {"two hits 0.4 s apart count once", {0.2f, 0.4f}, 1},
      {"two hits 0.6 s apart count twice", {0.2f, 0.6f}, 2},
      {"a third within the spacing of the second", {0.2f, 0.6f, 0.3f}, 2},
  };
  for (const Case& k : cases) {
    // A new run for each case, so hits and their spacing start from nothing.
    StartRideMidRun();
    const float before = p->speedBeforeBalloon;
    float speedAtSecondHit = -1.0f;
    for (float gap : k.gaps) {
      Seconds(gap);
      Hit();
      // Read straight after the hit, before another frame can change the speed. The check for a
      // negative value keeps the first reading, as a third hit that is not counted leaves the
      // total at 2.
      if (p->balloonHits == 2 && speedAtSecondHit < 0.0f) speedAtSecondHit = p->getRunVelocity();
    }
    EXPECT_EQ(p->balloonHits, k.hits) << k.name;
    EXPECT_EQ(p->WillBalloonFail, k.hits >= 2) << k.name;
    EXPECT_TRUE(p->IsOnBalloon) << k.name << ": hits never end the ride";
    EXPECT_FALSE(p->IsDead) << k.name;
    if (k.hits >= 2) {
      EXPECT_EQ(p->balloonAnim, BalloonAnim::kBalloonPanic) << k.name;
      // The second hit already sets the speed the runner will leave with, but never one below the
      // run's minimum.
      EXPECT_NEAR(speedAtSecondHit, std::max(RunFormulas::BalloonLeavingSpeed(before), p->minSpeed), 1e-3f) << k.name;
    }
  }
}

TEST_F(BalloonRunTest, LeavingPaysACompletedRideAndGivesTheSpeedBack) {
  struct Case {
    const char* name;
    float entrySpeed;
    int multiplier;
    bool failed;
    float exitSpeed;
    int reward;
  };
  // 18 m/s comes back as 16.65, completed or failed, while 12 comes back whole. The reward is 1000
  // times the multiplier, or nothing after a failure.
  const Case cases[] = {
      {"completed at 18 m/s, multiplier 1", 18.0f, 1, false, 16.65f, 1000},
      {"completed at 12 m/s, multiplier 2", 12.0f, 2, false, 12.0f, 2000},
      {"failed ride", 18.0f, 2, true, 16.65f, 0},
  };
  for (const Case& k : cases) {
    StartRideMidRun();
    // Ends the ride that the helper began, so the runner can enter again at the case's own speed.
    // The speed must be set before EnterBalloon, because the ride gives back the one held on
    // entering.
    p->EndBalloonRide(0.0f);
    p->SetPlayerVelocity(k.entrySpeed);
    p->scoreMultiplier = k.multiplier;
    p->EnterBalloon();
    // Set by hand in place of two hits.
    if (k.failed) p->WillBalloonFail = true;
    const int score = p->Score;
    const int difficulty = p->balloonDifficulty;
    // While riding, the entrance layer ends the ride. No frame passes between reading the score
    // and this call, so the difference is exactly the reward.
    p->OnTriggerEnter(RunCollider{GamePlayer::kBalloonEntranceLayer, "Untagged", true});
    EXPECT_FALSE(p->IsOnBalloon) << k.name;
    EXPECT_NEAR(p->getRunVelocity(), k.exitSpeed, 1e-3f) << k.name;
    EXPECT_EQ(p->Score - score, k.reward) << k.name;
    EXPECT_EQ(p->balloonDifficulty - difficulty, k.failed ? 0 : 1) << k.name;
    // An absolute count: the ride ended by EndBalloonRide above must not have been counted as
    // finished.
    EXPECT_EQ(p->BalloonRidesFinished, k.failed ? 0 : 1) << k.name;
  }
}

// Which trigger does what: the entrance layer begins a ride or ends it, the failure layer
// hits the basket only while it flies, other layers leave the ride alone.
TEST_F(BalloonRunTest, TheTriggerLayersDispatch) {
  struct Case {
    const char* name;
    bool riding;
    int layer;
    bool ridingAfter;
    int hitsAfter;
  };
  const Case cases[] = {
      {"entrance while running begins the ride", false, GamePlayer::kBalloonEntranceLayer, true, 0},
      {"entrance while riding ends it", true, GamePlayer::kBalloonEntranceLayer, false, 0},
      {"failure while riding is a hit", true, GamePlayer::kBalloonFailLayer, true, 1},
      {"failure while running is nothing", false, GamePlayer::kBalloonFailLayer, false, 0},
      {"a shadow box leaves the ride alone", true, GamePlayer::kShadowBoxLayer, true, 0},
  };
  for (const Case& k : cases) {
    StartRideMidRun();
    // The helper leaves the runner in the basket, so the cases on foot must end the ride first.
    if (!k.riding) p->EndBalloonRide(0.0f);
    Seconds(0.6f);
    p->OnTriggerEnter(RunCollider{k.layer, "Untagged", true});
    EXPECT_EQ(p->IsOnBalloon, k.ridingAfter) << k.name;
    EXPECT_EQ(p->balloonHits, k.hitsAfter) << k.name;
  }
}

TEST_F(BalloonRunTest, TheBasketStepsOutOfAResurrection) {
  StartRideMidRun();
  tilt = 3.0f;
  Seconds(0.5f);
  Hit();
  // Longer than the half second within which hits count as one, so the next hit dooms the ride.
  Seconds(0.6f);
  Hit();
  ASSERT_TRUE(p->WillBalloonFail);
  p->Kill(DeathTypes::Unknown, 0.0f);
  // At most six frames for the death to take hold; Seconds steps no further once the runner is
  // dead.
  Seconds(0.1f);
  ASSERT_TRUE(p->IsDead);
  ASSERT_TRUE(c->ResurrectAfterPayment());
  EXPECT_FALSE(p->IsOnBalloon);
  EXPECT_FALSE(p->WillBalloonFail);
  EXPECT_FALSE(p->DidBalloonFail);
  EXPECT_FALSE(p->BalloonShown);
  EXPECT_TRUE(p->SunShadowOn);
  EXPECT_EQ(p->currentBalloonOffset, 0.0f);
  EXPECT_EQ(glm::length(p->colliderOffset), 0.0f);
  // The source is shared with other loops, so it may be playing; only the balloon's motor must be
  // gone.
  EXPECT_FALSE(driver->NullAudio()->IsPlaying(driver->Audio()->Sources().StumbleProof) &&
               driver->NullAudio()->ClipName(driver->Audio()->Sources().StumbleProof) == "qix_BalloonMotorLoop");
  Seconds(0.2f);
  EXPECT_EQ(driver->Camera()->BalloonXOffset, 0.0f);
  // The next pieces are ordinary ones: none grows a fall branch.
  Seconds(3.0f);
  ASSERT_NE(p->OnTrackPiece, nullptr);
  // A junction has a second branch of its own and is left out of this check.
  if (!p->OnTrackPiece->IsJunction()) EXPECT_EQ(p->OnTrackPiece->Alternate_NextTrackPiece(), nullptr);
}

// Two hits: the next balloon piece gets a fall piece on its other branch, the basket drops
// down it, and the ride ends without reward where it lands; the set's pieces follow.
TEST_F(BalloonRunTest, AFailedRideDropsOntoTheFallBranch) {
  struct Case {
    const char* name;
    std::string post;
    int count;
    PieceType expected;
    int expectedCount;
  };
  // An empty or unknown name falls back to the straight, and the count is held between 1 and 8: 99
  // gives 8 and 0 gives 1.
  const Case cases[] = {
      {"no piece named: straights", "", 4, PieceType::kTPStraight, 4},
      {"a named piece", "kTPStraightFlat", 2, PieceType::kTPStraightFlat, 2},
      {"an unknown piece, too many", "kTPNoSuchPiece", 99, PieceType::kTPStraight, 8},
      {"none asked for: one", "kTPStraight", 0, PieceType::kTPStraight, 1},
  };
  for (const Case& k : cases) {
    StartRun(3, 1.0f);
    const int set = driver->Track()->CurrentEnvironmentSetId();
    // A reference into the shared manager, so the changes reach the track as it is built. The copy
    // in the next line puts the entry back at the end of the case, before the next one reads it.
    EnvironmentSetData& data = EnvironmentSetManager::SharedInstance().AllDict[set];
    const EnvironmentSetData saved = data;
    data.FailPostBalloonPiece = k.post;
    data.NumberOfPostBallonFailPieces = k.count;
    ASSERT_TRUE(StepUntil([this] { return p->IsOnBalloon && p->OnTrackPiece->IsBalloon(); })) << k.name;
    const int score = p->Score;
    Seconds(0.6f);
    Hit();
    Seconds(0.6f);
    Hit();
    ASSERT_TRUE(p->WillBalloonFail) << k.name;
    RunPiece* fall = nullptr;
    ASSERT_TRUE(StepUntil([&] {
      // Remembered here because the runner soon moves on from the piece, while the checks below
      // still need it.
      if (p->OnTrackPiece->TrackType() == PieceType::kTPBalloonFall) fall = p->OnTrackPiece;
      return fall != nullptr;
    })) << k.name;
    // It came down the alternate branch of a balloon straight, not through the exit.
    ASSERT_NE(fall->PreviousTrackPiece(), nullptr);
    EXPECT_TRUE(fall->PreviousTrackPiece()->IsBalloon()) << k.name;
    EXPECT_NE(fall->PreviousTrackPiece()->TrackType(), PieceType::kTPBalloonExit) << k.name;
    // Ties the pieces together in both directions: the fall piece's predecessor must name it as
    // its other branch.
    EXPECT_EQ(fall->PreviousTrackPiece()->Alternate_NextTrackPiece(), fall) << k.name;
    ASSERT_TRUE(StepUntil([this] { return !p->IsOnBalloon; })) << k.name;
    EXPECT_EQ(p->BalloonRidesFinished, 0) << k.name;
    EXPECT_EQ(p->balloonDifficulty, 1) << k.name;
    // Not a check for zero, because ordinary points may still come in; they must only stay below a
    // full reward.
    EXPECT_LT(p->Score - score, 1000 * p->scoreMultiplier) << k.name;
    // The runner lands and runs on over the set's pieces.
    int after = 0;
    bool counting = true;
    // Starting from the current piece leaves the landing piece out of the count, and each later
    // piece is counted once, on its first frame.
    RunPiece* last = p->OnTrackPiece;
    StepUntil([&] {
      if (p->OnTrackPiece == last) return false;
      last = p->OnTrackPiece;
      // The first piece of another type ends the count for good, so only an unbroken row after the
      // landing is measured.
      counting = counting && last->TrackType() == k.expected;
      if (counting) ++after;
      return !counting;
    });
    // At least, because the pieces that follow the row may happen to be of the same type.
    EXPECT_GE(after, k.expectedCount) << k.name;
    data = saved;
    // The driver goes before the shared engine it runs on is reset, and both are renewed for the
    // next case.
    driver.reset();
    engine::Engine::Shared().Reset();
  }
}

TEST_F(BalloonRunTest, AJunctionResetsTheGemAndTheLayoutsFollowTheRidesDone) {
  StartRun(3, 1.0f);
  // Set by hand, so that only reaching the junction can have cleared it.
  c->HasSpawnedGemInBalloon = true;
  ASSERT_TRUE(StepUntil([this] {
    return p->OnTrackPiece != nullptr && p->OnTrackPiece->TrackType() == PieceType::kTPBalloonJunction;
  }));
  EXPECT_FALSE(c->HasSpawnedGemInBalloon) << "a new balloon stretch may hide a gem again";
  p->balloonDifficulty = 3;
  // No frame passes in between, so the pickups' side must read the player's present value, not one
  // stored earlier.
  EXPECT_EQ(driver->Pickups()->EnemyHost.BalloonDifficulty(), 3);
}

TEST_F(BalloonRunTest, TheBalloonLessonFollowsTheTutorialAfterTwoAndAHalfSeconds) {
  StartRideMidRun();
  p->EndBalloonRide(0.0f);
  c->endTutorial();
  // The two waits bracket the delay: 2.3 s is still too early, and 2.7 s in all is past it.
  Seconds(2.3f);
  EXPECT_FALSE(c->tutorialBalloonOn);
  Seconds(0.4f);
  EXPECT_TRUE(c->tutorialBalloonOn);
}

// The catacombs' sky darkens over half a second as the runner passes under them and comes
// back as it leaves, whatever the collider's layer.
TEST_F(BalloonRunTest, TheStumbleProofGlowAndLoopPauseForTheRideAndComeBackAfterIt) {
  StartRideMidRun(5, true);
  const engine::ParticleSystem& glow = driver->Look()->Fx.System(PlayerFx::Fx::stumbleProof);
  // The motor plays on this same source, so it pushes the stumble-proof loop out for the ride, and
  // the loop has to be put back afterwards.
  const auto loop = driver->Audio()->Sources().StumbleProof;
  Seconds(1.0f);
  // The protection itself lasts through the ride; only its glow and its loop pause.
  EXPECT_TRUE(p->NoStumble);
  EXPECT_FALSE(glow.isPlaying()) << "no glow around the basket";
  EXPECT_EQ(driver->NullAudio()->ClipName(loop), "qix_BalloonMotorLoop");
  p->EndBalloonRide(0.0f);
  Seconds(1.5f);
  EXPECT_TRUE(glow.isPlaying()) << "the glow is back on foot";
  EXPECT_EQ(driver->NullAudio()->ClipName(loop), "qix_StumbleProof_01");
  EXPECT_TRUE(driver->NullAudio()->IsPlaying(loop));
}

TEST_F(BalloonRunTest, TheCatacombsSkyFadesInAndOut) {
  StartRideMidRun();
  p->EndBalloonRide(0.0f);
  const engine::Color before = Sky().color();
  struct Step {
    const char* tag;
    float seconds;
    float tint;
    bool black;
  };
  // Half of the 0.5 s fade gives a tint of 0.5, and 0.3 s more takes it past the end. The colour
  // does not wait for the tint: it is already black at the first check and already back at the
  // third.
  const Step steps[] = {
      {"CatacombsSkyboxStart", 0.25f, 0.5f, true},
      {nullptr, 0.3f, 1.0f, true},
      {"CatacombsSkyboxEnd", 0.25f, 0.5f, false},
      {nullptr, 0.3f, 0.0f, false},
  };
  for (const Step& step : steps) {
    // Rows without a tag deliver no trigger and only let time pass.
    if (step.tag != nullptr) p->OnTriggerEnter(RunCollider{GamePlayer::kShadowBoxLayer, step.tag, true});
    Seconds(step.seconds);
    // One frame changes the tint by 1/30, about 0.033, so the tolerance allows the fade to be one
    // frame early or late.
    EXPECT_NEAR(Sky().GetFloat("_TintValue"), step.tint, 0.04f) << (step.tag ? step.tag : "later");
    const engine::Color now = Sky().color();
    EXPECT_EQ(now.r == 0.0f && now.g == 0.0f && now.b == 0.0f, step.black) << (step.tag ? step.tag : "later");
  }
  EXPECT_EQ(Sky().color().r, before.r);
}

}  // namespace
