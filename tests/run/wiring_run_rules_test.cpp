/*
 * Plays whole runs on the wired-up game and checks rules that cross the runner, the pickups, the
 * track, the scoring and the saved profile. Tests put what they need into the profile or settings
 * before the run starts, then advance it with Step or StepUntil and read what the controller, the
 * runner, the HUD or the statistics recorded. Where one test plays several cases in a loop, each
 * pass starts its own run and ends it with TearDown.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/player_prefs.h"
#include "run/run_environment_switch.h"
#include "run/run_piece.h"
#include "game/headless_hud.h"
#include "game/placed_run_track.h"
#include "pickups/bonus_buttons.h"
#include "profile/settings.h"
#include "profile/stat_tracker.h"
#include "run/run_formulas.h"
#include "run/run_profile.h"
#include "run/runner_effects.h"
#include "wiring_fixture.h"

namespace {

using WiringRunRules = WiringTest;

TEST_F(WiringRunRules, AStumbleLosesTheReadyPowerExceptWhileAMagnetRunsOrTheRunnerIsInvincible) {
  const struct {
    const char* state;
    std::function<void(GamePlayer&, RunPickups&)> enter;
    bool keepsPower;
  } cases[] = {
      {"running", [](GamePlayer&, RunPickups&) {}, false},
      {"a magnet runs", [](GamePlayer&, RunPickups& k) { k.Effects.StartVacuum(30.0f); }, true},
      {"invincible in the bubble", [](GamePlayer& r, RunPickups&) { r.StartVelsasBubble(30.0f); }, true},
      {"boosting", [](GamePlayer& r, RunPickups&) { r.StartBoost(500.0f); }, true},
  };
  // TearDown is called by hand after each case, and the test framework calls it once more after
  // the body, so it has to bear a second call with no run in between.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.state);
    StartRun(1);
    ASSERT_GE(FillMeter(), 0);
    // Without a ready power to lose, the case that expects it gone would pass without testing
    // anything.
    ASSERT_TRUE(c->activePower());
    k.enter(*p, *pickups);
    p->StumbleKillTimer = p->DeathByMonkeyTime;  // a first stumble, long after any other
    p->Stumble(0.0f, false);
    // The stumble has to register in every case, so a kept power cannot be explained by a stumble
    // that never happened.
    EXPECT_TRUE(p->IsStumbling);
    EXPECT_EQ(static_cast<bool>(c->activePower()), k.keepsPower);
    TearDown();
  }
}

// The next frame's scored metres against what the ground the runner last covered is worth:
// a frame credits the runner's step before it.
float DistanceFactorOfNextFrame(GameController& c, GamePlayer& p, const std::function<void()>& step) {
  // Positions, step time and the old total are all read before step(), because the frame moves the
  // runner and changes them. Height is left out: only x and z count as distance.
  const glm::vec2 now(p.position.x, p.position.z);
  const glm::vec2 last(p.PreviousLocation.x, p.PreviousLocation.z);
  const float plain = RunFormulas::ScoredDistance(p.lastStepDt, glm::length(now - last));
  const float before = c.DistanceTraveled;
  step();
  // If the last step was worth 0.2 m and the total grows by 1.0 m, the factor is 5. A runner who
  // has not moved gives 0 instead of a division by zero, which fails a caller expecting 1 or 5.
  return plain > 0.0f ? (c.DistanceTraveled - before) / plain : 0.0f;
}

// The debug setting for one test; it must not outlive it.
struct InvulnerableSetting {
  explicit InvulnerableSetting(bool on) { Settings::SetBool("invulnerable", on); }
  // Always leaves the setting off; the value from before the test is not remembered.
  ~InvulnerableSetting() { Settings::SetBool("invulnerable", false); }
};

TEST_F(WiringRunRules, AFastTravelTicketCarriesTheRunnerAndTheRunScoresPlainlyAfterwards) {
  StartUp();
  // Goes in after StartUp and before StartRun, so the run begins with the ticket already owned.
  GameProfile::SharedInstance()->Player().consumablesPurchasedQuantity[4] = 1;  // a ticket to set 2
  StartRun();
  Step(60);
  BonusButtons* bar = BonusButtons::main();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->FastTravelTo(2));
  EXPECT_TRUE(p->HasFastTravel);
  EXPECT_EQ(c->Stats->GetGenericStat("FastTraveled"), 1.0f);
  Step(30);
  EXPECT_NEAR(DistanceFactorOfNextFrame(*c, *p, [&] { Step(1); }), 5.0f, 0.01f) << "the journey counts five times";

  // The switcher lays the tunnel at once: the journey ends as the change of set begins, and
  // the run goes on in the other set.
  KeepRunnerSafe();
  ASSERT_GT(StepUntil([&] { return !p->HasFastTravel; }, 60 * 60), 0);
  ASSERT_NE(c->EnvironmentSwitch, nullptr);
  EXPECT_TRUE(c->EnvironmentSwitch->IsActive());
  EXPECT_FALSE(p->IsDead) << "the journey carried the runner to the tunnel";
  // The set id is compared only once the switch has ended, since the change is still under way
  // when the journey stops.
  ASSERT_GT(StepUntil([&] { return !c->EnvironmentSwitch->IsActive(); }, 60 * 120), 0);
  EXPECT_EQ(c->Track->CurrentEnvironmentSetId(), 2);
  ASSERT_GE(StepUntil([&] { return !p->HasBoostEffect(); }, 600), 0);
  Step(30);
  // Thirty frames in a row are measured, so a multiplier that lingers or comes back for a single
  // frame is caught.
  for (int i = 0; i < 30; ++i) {
    EXPECT_NEAR(DistanceFactorOfNextFrame(*c, *p, [&] { Step(1); }), 1.0f, 0.01f) << "frame " << i << " after the journey";
  }
  EXPECT_FALSE(p->HasFastTravel);
}

TEST_F(WiringRunRules, TheInvulnerableSettingStartsTheRunOnAnEndlessBoost) {
  for (const bool invulnerable : {false, true}) {
    SCOPED_TRACE(invulnerable);
    // Must be set before StartRun, as the boost is expected straight after it with no Step
    // between. It lives until the end of the pass, so the setting goes off after TearDown.
    const InvulnerableSetting setting(invulnerable);
    StartRun();
    EXPECT_EQ(p->HasBoostEffect(), invulnerable);
    EXPECT_EQ(p->IsInvicible(), invulnerable);
    if (invulnerable) {
      // KeepRunnerSafe is not called here, so the setting alone has to carry the runner through
      // these 2400 steps.
      Step(60 * 40);
      EXPECT_FALSE(p->IsDead) << "nothing on the track ends the run";
      EXPECT_TRUE(p->HasBoostEffect());
      // The boost protects but does not speed the runner past its run maximum.
      EXPECT_LE(p->getRunVelocity(), p->_MaxRunVelocity + 1.0f);
    }
    TearDown();
  }
}

TEST_F(WiringRunRules, TheSpawnTrackerCountsOneRunFromItsStartToItsEnd) {
  StartRun();
  KeepRunnerSafe();
  Step(600);
  // The two counts are added so the check does not depend on which kind of piece this track
  // happened to lay.
  const int turns = StatTracker::Stats().turnsSpawned + StatTracker::Stats().obstaclesSpawned;
  EXPECT_GT(turns, 0) << "the pieces laid this run are counted";
  EXPECT_EQ(StatTracker::Stats().fTimeRunning, 0.0f) << "still running";
  // The clock time at which the run began: with TimeNow at 12 and 10 seconds played it is 2, and a
  // death at 13 should then give a running time of 11.
  const float startedAt = c->TimeNow - c->TimeSinceGameStart;
  // Cleared so that protection from KeepRunnerSafe cannot stand in the way of the Kill.
  p->HasInvincibility = false;
  p->Kill(DeathTypes::SceneryRock, 0.0f);
  ASSERT_TRUE(StepUntil([&] { return c->EndGameDelayTime > 0.0f || c->IsGameOver; }, 60));
  EXPECT_NEAR(StatTracker::Stats().fTimeRunning, c->TimeOfDeath - startedAt, 0.05f);
  // The next run starts the count afresh.
  driver_->NextRun(8);
  EXPECT_EQ(StatTracker::Stats().fTimeRunning, 0.0f);
  // Compared with the old count and not with zero, because a run that has just started may already
  // have laid pieces.
  EXPECT_LT(StatTracker::Stats().turnsSpawned + StatTracker::Stats().obstaclesSpawned, turns);
}

// StartRun without an argument plays seed 7; the controller and the player's record must agree on
// it.
TEST_F(WiringRunRules, TheRunsSeedIsKeptWithThePlayer) {
  StartRun();
  EXPECT_EQ(c->Seed, 7);
  EXPECT_EQ(GameProfile::SharedInstance()->Player().randomSeed, 7);
}

TEST_F(WiringRunRules, TheBarsSideTutorialsShowOnceForWhatThePlayerOwns) {
  const struct {
    const char* owns;
    bool modifier;
    bool consumable;
  } cases[] = {
      {"nothing", false, false},
      {"a modifier", true, false},
      {"a consumable", false, true},
      {"both", true, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.owns);
    // Both marks are cleared before StartUp, so a tutorial shown in one case cannot silence it in
    // the next.
    engine::PlayerPrefs::SetInt("abilityTutorialPlayedInt", 0);
    engine::PlayerPrefs::SetInt("utilityTutorialPlayedInt", 0);
    StartUp();
    PlayerStats& player = GameProfile::SharedInstance()->Player();
    player.artifactLevels[3] = k.modifier ? 1 : 0;  // the coin meter's speed
    player.consumablesPurchasedQuantity[0] = k.consumable ? 1 : 0;  // a head start
    StartRun();
    game::HeadlessHud& hud = *driver_->Hud();
    KeepRunnerSafe();
    Step(360);  // past 5 m, while the bar still shows
    EXPECT_GE(c->DistanceTraveled, 5.0f);
    // The argument picks the tutorial: false counts the one for modifiers, true the one for
    // consumables.
    EXPECT_EQ(hud.AbilityTutorialsShown(false), k.modifier ? 1 : 0);
    EXPECT_EQ(hud.AbilityTutorialsShown(true), k.consumable ? 1 : 0);
    EXPECT_EQ(c->abilityTutorialPlayed, k.modifier);
    EXPECT_EQ(c->utilityTutorialPlayed, k.consumable);
    EXPECT_TRUE(hud.CountLabelsShown());
    // Played once: the next run of the same player shows nothing.
    driver_->NextRun(9);
    KeepRunnerSafe();
    Step(240);
    // In the last case both counts stood at 1 before this run, so a sum of 0 also shows that the
    // HUD counts afresh for each run.
    EXPECT_EQ(hud.AbilityTutorialsShown(false) + hud.AbilityTutorialsShown(true), 0);
    TearDown();
  }
}

TEST_F(WiringRunRules, PassingCreaturesOnThePlacedTrackReachesTheStatistics) {
  StartRun();
  KeepRunnerSafe();  // safe, and no stumble: the creatures are passed cleanly
  Step(30);
  auto& queue = driver_->Track()->QueuedPiecesToAdd();
  queue.push_back(PieceType::kTPEnemySnapDragon);
  queue.push_back(PieceType::kTPEnemyMonkey);
  const auto passed = [&] {
    return c->Stats->GetGenericStat("PassTheSnapDragons") >= 1.0f && c->Stats->GetGenericStat("PassTheBaboon") >= 1.0f;
  };
  ASSERT_TRUE(StepUntil(passed, 60 * 40));
  // At least two, one for each queued creature; other obstacles on the way may add more.
  EXPECT_GE(c->Stats->GetGenericStat("PassAnObstacle"), 2.0f);
  EXPECT_EQ(c->Stats->GetGenericStat("PassTheTombstones"), 0.0f);
}

}  // namespace
