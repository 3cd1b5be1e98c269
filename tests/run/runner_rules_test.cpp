/*
 * Plays the runner's rules one at a time in a headless run with a fixed seed and checks the state
 * each leaves behind. A test calls StartRun, steps some frames, often writes the runner's or
 * controller's fields directly to reach a state, then triggers the move and reads the result.
 * StartRun has to come first, because the driver and the two pointers taken from it are null until
 * then. Tests that walk a table start a new run for each row, so no row inherits state from the
 * one before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/headless_driver.h"
#include "game/headless_hud.h"
#include "game/placed_run_track.h"
#include "run/run_piece.h"
#include "run/game_controller.h"
#include "run/game_input.h"
#include "run/game_player.h"
#include "run/run_chasers.h"
#include "run/run_environment_switch.h"
#include "run/runner_effects.h"

namespace {

// The exception rows of the runner's rules, each played in a started headless run: what a
// jump, a stumble and a boost do in the states that change them.
class RunnerRules : public ::testing::Test {
 protected:
  // In a looped test the new driver is built before the assignment destroys the old one. Both raw
  // pointers are then fetched again, since the old ones died with the old driver.
  void StartRun(bool tutorial = false) {
    game::GameOptions options;
    options.seed = 5;
    options.tutorial = tutorial;
    driver = std::make_unique<game::HeadlessDriver>(options);
    driver->Start();
    c = driver->Controller();
    p = driver->Player();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) driver->StepFrame();
  }
  // The condition is tested before each frame and once more after the last, so one that already
  // holds costs no frame. A limit of 30 gives at most 30 frames and 31 tests.
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      driver->StepFrame();
    }
    return done();
  }
  // The swipe up, as the input raises it; the controller hands it on in its next frame.
  void RequestJump() {
    c->InputController->ShouldJump = true;
    c->InputController->TimeSinceShouldJump = 0.0f;
  }

  std::unique_ptr<game::HeadlessDriver> driver;
  // Both point into the driver, which owns them, and hold only until the next StartRun.
  GameController* c = nullptr;
  GamePlayer* p = nullptr;
};

TEST_F(RunnerRules, AJumpIsRefusedInTheStatesThatForbidIt) {
  const struct {
    const char* state;
    std::function<void(GamePlayer&)> enter;
    bool accepted;
    // Kept apart from the return value because a refusal need not mean the runner is on the
    // ground: in the "already jumping" row the second call returns false while the first jump goes
    // on.
    bool jumpingAfter;
  } cases[] = {
      {"running", [](GamePlayer&) {}, true, true},
      {"sliding: the slide gives way", [](GamePlayer& r) { r.Slide(false); }, true, true},
      {"already jumping", [](GamePlayer& r) { r.Jump(0.0f); }, false, true},
      {"stumbling", [](GamePlayer& r) {
         r.IsStumbling = true;
         r.TimeSinceStumbleStart = 0.0f;
       }, false, false},
      {"falling", [](GamePlayer& r) { r.IsFalling = true; }, false, false},
      {"on the balloon", [](GamePlayer& r) { r.IsOnBalloon = true; }, false, false},
      {"dying", [](GamePlayer& r) { r.dying = true; }, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.state);
    StartRun();
    Step(60);
    // No frame runs between entering the state and asking for the jump, so an update cannot change
    // the state first.
    k.enter(*p);
    EXPECT_EQ(p->Jump(0.0f), k.accepted);
    EXPECT_EQ(p->IsJumping, k.jumpingAfter);
    if (k.accepted) EXPECT_FALSE(p->IsSliding);
  }
}

TEST_F(RunnerRules, AMidAirJumpRequestDoesNotRestartTheJump) {
  StartRun();
  Step(60);
  p->StartVelsasBubble(100.0f);
  Step(5);
  RequestJump();
  Step(1);
  ASSERT_TRUE(p->IsJumping);
  // The accepted jump has used up the request, so a flag seen later can only come from the second
  // swipe.
  ASSERT_FALSE(c->InputController->ShouldJump);
  // Twelve frames are a fifth of a second, short enough that the runner is still in the air.
  Step(12);
  ASSERT_TRUE(p->IsJumping);
  const float airTime = p->timeInAir;
  const float rising = p->CurrentJumpVelocity;

  RequestJump();
  Step(1);
  // The jump goes on where it was: its clock keeps running and gravity keeps pulling.
  EXPECT_GT(p->timeInAir, airTime);
  EXPECT_LT(p->CurrentJumpVelocity, rising);
  // The swipe stays pending for the landing, as any refused jump does.
  EXPECT_TRUE(c->InputController->ShouldJump);
}

TEST_F(RunnerRules, StumbleExceptions) {
  const struct {
    const char* state;
    std::function<void(GameController&, GamePlayer&)> enter;
    bool badTurn;
    bool stumbles;
    bool shieldLeft;
    bool poofLeft;
  } cases[] = {
      {"plain first stumble", [](GameController&, GamePlayer&) {}, false, true, false, false},
      {"shielded: absorbed, the shield is spent",
       [](GameController&, GamePlayer& r) { r.Effects->StartShield(); }, false, false, false, false},
      {"stumble-proof", [](GameController&, GamePlayer& r) { r.NoStumble = true; }, false, false, false, false},
      {"stumble-proof, but a bad turn", [](GameController&, GamePlayer& r) { r.NoStumble = true; }, true, true, false,
       false},
      {"with a poof: the poof ends and the stumble goes on",
       [](GameController&, GamePlayer& r) { r.Effects->StartPoof(10.0f); }, false, true, false, false},
      {"in the tutorial", [](GameController& g, GamePlayer&) { g.IsTutorialMode = true; }, false, false, false, false},
      {"dying", [](GameController&, GamePlayer& r) { r.dying = true; }, false, false, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.state);
    StartRun();
    Step(60);
    // Without this the stumble could fall inside the window of an earlier one and be treated as a
    // second stumble.
    p->StumbleKillTimer = p->DeathByMonkeyTime;  // long after any other stumble
    k.enter(*c, *p);
    p->Stumble(0.0f, k.badTurn);
    EXPECT_EQ(p->IsStumbling, k.stumbles);
    EXPECT_EQ(c->StumblesThisRun, k.stumbles ? 1 : 0);
    EXPECT_EQ(p->HasShield, k.shieldLeft);
    EXPECT_EQ(p->HasPoof, k.poofLeft);
  }
}

TEST_F(RunnerRules, AShieldAbsorbsOneStumbleOnly) {
  StartRun();
  Step(60);
  p->Effects->StartShield();
  p->StumbleKillTimer = p->DeathByMonkeyTime;
  p->Stumble(0.0f, false);
  EXPECT_FALSE(p->IsStumbling);
  EXPECT_EQ(c->StumblesThisRun, 0);
  // The shield is read after a full frame, on the runner and in the effects, so the two must still
  // agree once the run has updated.
  Step(1);
  EXPECT_FALSE(p->HasShield);
  EXPECT_FALSE(p->Effects->HasShield());
  // The next stumble finds no shield.
  p->StumbleKillTimer = p->DeathByMonkeyTime;
  p->Stumble(0.0f, false);
  EXPECT_TRUE(p->IsStumbling);
  EXPECT_EQ(c->StumblesThisRun, 1);
}

TEST_F(RunnerRules, AFatalSecondStumbleEndsTheRunWithoutCountingAsAnotherStumble) {
  StartRun();
  Step(60);
  c->TimeSinceGameStart = 10.5f;  // the pack runs behind the runner from ten seconds in
  p->StumbleKillTimer = p->DeathByMonkeyTime;
  p->Stumble(0.0f, false);
  ASSERT_EQ(c->StumblesThisRun, 1);
  Step(30);
  // The timer is not raised again here, so this stumble comes 30 frames after the first, inside
  // the window, and sets the pack on the runner.
  p->Stumble(0.0f, false);
  EXPECT_TRUE(p->Chasers->IsAttacking());
  EXPECT_EQ(c->StumblesThisRun, 1);
  ASSERT_TRUE(StepUntil([&] { return p->IsDead; }, 600));
  EXPECT_EQ(p->DeathType, DeathTypes::Baboon);
  EXPECT_EQ(driver->Report().stumbles, 1);
}

TEST_F(RunnerRules, ATutorialDeathWaitsByLessonBeforeTheLessonRestarts) {
  const struct {
    TutorialLesson lesson;
    float delay;
    TutorialLesson restartsFrom;
  } cases[] = {
      {TutorialLesson::Jump, 1.1f, TutorialLesson::Jump},
      {TutorialLesson::Kestor, 0.1f, TutorialLesson::Kestor},
      {TutorialLesson::Avoid, 1.1f, TutorialLesson::Avoid},
      {TutorialLesson::Meter, 1.1f, TutorialLesson::Meter},
      // The meter check fails back into the meter lesson, at once.
      {TutorialLesson::MeterCheck, 0.1f, TutorialLesson::Meter},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(ToInt(k.lesson));
    StartRun(true);
    Step(20);
    ASSERT_TRUE(c->IsTutorialMode);
    // The lesson is set by hand, so it need not be played up to, and the same death in each row
    // leaves the lesson as the only difference.
    c->TutorialID = k.lesson;
    p->Kill(DeathTypes::SceneryTree, 0.0f);
    // Stops at the first frame with a delay above zero, so the value is read as soon as it
    // appears.
    ASSERT_TRUE(StepUntil([&] { return c->EndGameDelayTime > 0.0f; }, 30));
    EXPECT_NEAR(c->EndGameDelayTime, k.delay, 1e-5f);
    EXPECT_EQ(c->TutorialID, k.restartsFrom);
    EXPECT_TRUE(c->AutoRestart);
  }
}

TEST_F(RunnerRules, ABoostEasesToItsExitSpeedOnceItStopsPushing) {
  StartRun();
  Step(90);
  p->StartVelsasBubble(100.0f);
  Step(1);
  const float before = p->getRunVelocity();
  p->StartBoost(400.0f);
  EXPECT_FLOAT_EQ(p->SpeedBeforeBoost(), before);
  ASSERT_TRUE(StepUntil([&] { return p->Effects->BoostDistanceLeft() < 45.0f; }, 2000));
  // The boost never hands back a speed below the minimum: if the runner had 10 before and the
  // minimum were 12, the exit speed would be 12.
  const float exitSpeed = std::max(before, p->playerSpeedMinAfterHeadstart);
  const float atSlowDown = p->getRunVelocity();
  // The margin of 3 keeps the next half second clear of the exit speed. A loss of 2.5 cannot reach
  // it, so the easing is measured at its full rate.
  ASSERT_GT(atSlowDown, exitSpeed + 3.0f) << "the boost carried the runner fast";
  Step(30);
  // Half a second at 5 m/s²: about 2.5 m/s slower, not a jolt down and not a glide.
  EXPECT_NEAR(atSlowDown - p->getRunVelocity(), 2.5f, 0.4f);
  ASSERT_TRUE(StepUntil([&] { return !p->HasBoostEffect(); }, 600));
  EXPECT_NEAR(p->getRunVelocity(), exitSpeed, 0.3f);
}

TEST_F(RunnerRules, TheTutorialsShortBoostIsDecidedAtEachBoost) {
  const struct {
    const char* when;
    bool tutorialOver;
    float distance;
  } cases[] = {
      {"during the tutorial", false, RunnerEffects::kTutorialBoostDistance},
      {"after the tutorial ended in the same run", true, 300.0f},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.when);
    StartRun(true);
    Step(10);
    ASSERT_TRUE(c->IsTutorialMode);
    // Cleared first, so the flag read at the end tells what this boost did.
    c->kestorPowerUsed = false;
    if (k.tutorialOver) c->endTutorial();
    // Both rows ask for 300; the tutorial row gets the fixed short distance instead.
    p->StartBoost(300.0f);
    EXPECT_FLOAT_EQ(p->Effects->BoostDistanceLeft(), k.distance);
    EXPECT_EQ(c->kestorPowerUsed, !k.tutorialOver);
  }
}

TEST_F(RunnerRules, TheNewLocationHintShowsAtTheFirstEnvironmentJunctionOnly) {
  StartRun();
  Step(30);
  p->StartVelsasBubble(1000.0f);
  ASSERT_EQ(c->showEnvHud, 1);
  game::HeadlessHud& hud = *driver->Hud();
  driver->Track()->QueuedPiecesToAdd().push_back(PieceType::kTPEnvSetJunction);
  ASSERT_TRUE(StepUntil([&] { return hud.EnvChangeHudsShown() > 0; }, 60 * 30));
  EXPECT_EQ(hud.LastEnvChangeText(), "Tut_NewLocation");
  // The arrow points down the branch the junction's sign sends to the tunnel.
  const RunPiece* junction = p->FindNearestPieceOfTypeWithInDistance(nullptr, 200.0f, PieceType::kTPEnvSetJunction);
  ASSERT_NE(junction, nullptr);
  const int side = junction->TunnelBranchSide();
  ASSERT_NE(side, 0) << "four sets are usable: the sign offers one";
  // The sign of the side picks the arrow's angle: 1 gives 90 and -1 gives -90. Zero means no
  // branch, which the check above rules out.
  EXPECT_EQ(hud.EnvChangeArrow(), side > 0 ? 90.0f : -90.0f);
  EXPECT_EQ(c->showEnvHud, 0);
  // The fallback is 1, so a missing entry would fail here; the 0 must really have been stored.
  EXPECT_EQ(c->Prefs->GetInt("showEnvHud", 1), 0);
  EXPECT_FALSE(c->envChangeSignAvailable);
  // Once per installation: the next junction passes without it.
  driver->Track()->QueuedPiecesToAdd().push_back(PieceType::kTPEnvSetJunction);
  Step(60 * 10);
  EXPECT_EQ(hud.EnvChangeHudsShown(), 1);
}

// A switcher that only records what the journey asked of it.
class RecordingSwitch : public RunEnvironmentSwitch {
 public:
  bool IsActive() const override { return active; }
  bool WantsNewSet() const override { return wantsNewSet; }
  // The wish stays raised because nothing here clears it, so the switcher looks as if it were
  // waiting until a test sets it active by hand.
  void RequestEnvironmentSetChange(int environmentSetId) override {
    requested = environmentSetId;
    wantsNewSet = true;
  }
  float TunnelBufferDistance() const override { return 100.0f; }
  bool active = false;
  bool wantsNewSet = false;
  int requested = -1;
};

TEST_F(RunnerRules, AFastTravelAsksForItsSetAtOnceAndEndsAsTheSwitchBegins) {
  StartRun();
  Step(60);
  RecordingSwitch envSwitch;
  c->EnvironmentSwitch = &envSwitch;
  p->Effects->StartFastTravel(3);
  Step(1);
  EXPECT_EQ(envSwitch.requested, 3) << "the journey asks on its first pacing step";
  // Put back to -1, which means nothing was asked, so a repeated request would show up as 3 again.
  envSwitch.requested = -1;
  Step(30);
  EXPECT_EQ(envSwitch.requested, -1) << "asked once while the switcher waits";
  EXPECT_TRUE(p->HasFastTravel) << "the journey runs until the tunnel takes over";
  envSwitch.active = true;
  Step(1);
  EXPECT_FALSE(p->HasFastTravel);
  EXPECT_TRUE(p->Effects->boostEnding);
  // The switcher is a local that dies before the fixture's driver does, so the controller must let
  // go of it here.
  c->EnvironmentSwitch = nullptr;
}

}  // namespace
