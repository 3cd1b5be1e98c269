/*
 * Runs whole games in a HeadlessDriver and checks the rules of a run: speed and distance, pausing,
 * stumbles and the chasing pack, deaths, save-me offers, balance states and the tutorial. A
 * typical test calls StartRun, steps some frames, sets public fields of the controller or player
 * by hand and steps on, because the effect often shows in a later frame. The fixture's c and p
 * come from the current driver, so StartRun must come before they are used and replaces them each
 * time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/bonus_item_proto_data.h"
#include "game/headless_driver.h"
#include "game/headless_hud.h"
#include "game/headless_track.h"
#include "game/placed_run_track.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_chasers.h"
#include "run/run_formulas.h"
#include "run/touch_input.h"

namespace {

// A started run in the headless world, stepped frame by frame.
class RunTest : public ::testing::Test {
 protected:
  // May be called several times in one test: the new driver is built first, then the old one is
  // destroyed by the assignment, so pointers taken from the old one must not be used afterwards.
  // With the default step, 60 frames make one second. The fixed seed gives each call the same
  // starting point.
  void StartRun(double dt = 1.0 / 60.0, bool tutorial = false, int buySaveMes = 0) {
    game::GameOptions options;
    options.fixedDt = dt;
    options.tutorial = tutorial;
    options.buySaveMes = buySaveMes;
    options.seed = 3;
    driver = std::make_unique<game::HeadlessDriver>(options);
    driver->Start();
    c = driver->Controller();
    p = driver->Player();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) driver->StepFrame();
  }
  // The condition is checked before each step, so 0 means it already held and a larger result is
  // the number of frames stepped. The result is -1 when none of the `limit` checks succeeded.
  int StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      driver->StepFrame();
    }
    return -1;
  }

  // c and p are plain pointers handed out by the driver; the fixture owns just the driver.
  std::unique_ptr<game::HeadlessDriver> driver;
  GameController* c = nullptr;
  GamePlayer* p = nullptr;
};

TEST_F(RunTest, RunnerSpeedsUpAndDistanceIsCredited) {
  StartRun();
  Step(30);
  const float early = p->getRunVelocity();
  const float earlyDistance = c->DistanceTraveled;
  Step(30);
  EXPECT_GT(p->getRunVelocity(), early);
  EXPECT_GT(c->DistanceTraveled, earlyDistance);
  // Score is two points for each unit of distance already credited, which is the total less the
  // remainder. The 1e-3 is added before the cast because a float difference can land just under a
  // whole number: 41.9999 would be cut to 41 instead of 42.
  EXPECT_EQ(p->Score, 2 * static_cast<int>(c->DistanceTraveled - c->DistanceRemainder + 1e-3f));
  EXPECT_GT(driver->Track()->PiecesPlaced(), 5);
}

TEST_F(RunTest, CountdownLastsThreeSecondsAndSixAfterAnApplicationPause) {
  for (bool appPause : {false, true}) {
    StartRun();
    Step(30);
    c->OnPauseClickedUI();
    c->doUnPause();
    if (appPause) {
      // The application pause arrives while the countdown from doUnPause is already running, so
      // what is measured is the countdown left after coming back.
      c->OnApplicationPause(true);
      c->OnApplicationPause(false);
    }
    const glm::vec3 before = p->position;
    const int frames = StepUntil([&] { return !c->IsInCountdown; }, 1000);
    // The tolerance of 0.05 s is three frames, so about 177 to 183 frames pass for the short
    // countdown and 357 to 363 for the long one.
    EXPECT_NEAR(frames / 60.0, appPause ? 6.0 : 3.0, 0.05) << appPause;
    EXPECT_EQ(p->position, before);  // nobody moves while counting down
    EXPECT_FALSE(c->IsPaused);
  }
}

TEST_F(RunTest, DeathDuringTheCountdownCutsItShort) {
  StartRun();
  Step(30);
  c->OnPauseClickedUI();
  c->doUnPause();
  Step(10);
  p->dying = true;
  EXPECT_LE(StepUntil([&] { return !c->IsInCountdown; }, 1000), 2);
}

TEST_F(RunTest, StumbleWindowDecidesWhetherThePackCatchesUp) {
  // The window ends at exactly ten seconds: a second stumble 9.9 s after the last one brings the
  // pack down on the runner, one at 10.0 s does not.
  const struct {
    float sinceLastStumble;
    bool caught;
  } cases[] = {{9.9f, true}, {10.0f, false}, {2.9f, true}};
  for (const auto& k : cases) {
    StartRun();
    Step(30);
    p->StumbleKillTimer = k.sinceLastStumble;
    // The pack only runs behind the runner from ten seconds into the run.
    c->TimeSinceGameStart = 10.5f;
    const float speed = p->getRunVelocity();
    p->Stumble(0.0f, false);
    EXPECT_EQ(p->Chasers->IsAttacking(), k.caught) << k.sinceLastStumble;
    if (!k.caught) {
      EXPECT_TRUE(p->IsStumbling);
      // A stumble that is survived costs 7.5 % of the speed but never takes it below minSpeed.
      // From 20 it would leave 18.5.
      EXPECT_NEAR(p->getRunVelocity(), std::max(speed * 0.925f, p->minSpeed), 1e-3f);
      EXPECT_EQ(p->StumbleKillTimer, 0.0f);
    } else {
      // Being caught is not yet being dead: the attack plays out over some frames, so the death
      // type is read after IsDead is set.
      const int frames = StepUntil([&] { return p->IsDead; }, 300);
      EXPECT_EQ(p->DeathType, DeathTypes::Baboon) << frames;
    }
  }
}

TEST_F(RunTest, EveryWayToDieEndsInItsDeathType) {
  // On the obstacle layer the tag decides the death, and a tag other than the four known ones
  // gives Unknown. The turn and water layers both end in Fall.
  const struct {
    RunCollider collider;
    DeathTypes death;
  } cases[] = {
      {{GamePlayer::kObstacleColliderLayer, "impact_Tree"}, DeathTypes::SceneryTree},
      {{GamePlayer::kObstacleColliderLayer, "impact_Rock"}, DeathTypes::SceneryRock},
      {{GamePlayer::kObstacleColliderLayer, "impact_Fence"}, DeathTypes::Fence},
      {{GamePlayer::kObstacleColliderLayer, "impact_Fall"}, DeathTypes::Fall},
      {{GamePlayer::kObstacleColliderLayer, "impact_Mystery"}, DeathTypes::Unknown},
      {{GamePlayer::kTurnColliderLayer, ""}, DeathTypes::Fall},
      {{GamePlayer::kWaterColliderLayer, ""}, DeathTypes::Fall},
  };
  for (const auto& k : cases) {
    StartRun();
    Step(20);
    p->OnTriggerEnter(k.collider);
    const int frames = StepUntil([&] { return p->IsDead; }, 120);
    // Leaves the test at the first collider that does not kill, since the checks below need a
    // finished death.
    ASSERT_GE(frames, 0) << k.collider.tag;
    EXPECT_EQ(p->DeathType, k.death) << k.collider.tag;
    EXPECT_EQ(p->deathSequencesStarted, 1);
    // The run then ends: game over after the short delay, and the save-me is offered and declined.
    StepUntil([&] { return driver->Report().ended; }, 60);
    EXPECT_TRUE(driver->Report().ended);
    EXPECT_TRUE(driver->Report().recordsSaved);
  }
}

TEST_F(RunTest, ACrystalOrAPoofOnAStraightDoesNotKill) {
  StartRun();
  Step(20);
  p->OnTriggerEnter({GamePlayer::kObstacleColliderLayer, "impact_Crystal"});
  // The crystal was met without a poof, so it is harmless by itself. The poof is granted just for
  // the tree, and as five frames cannot use up its five seconds, its absence at the end means the
  // hit consumed it.
  p->HasPoof = true;
  p->PoofTimeLeft = 5.0f;
  p->OnTriggerEnter({GamePlayer::kObstacleColliderLayer, "impact_Tree"});
  Step(5);
  EXPECT_FALSE(p->IsDead);
  EXPECT_FALSE(p->HasPoof);
}

TEST_F(RunTest, OneDeathRunsOneDeathSequence) {
  StartRun();
  Step(20);
  p->Kill(DeathTypes::Fall, 0.0f);
  // This second kill comes before any frame has been stepped. It must neither start another
  // sequence nor overwrite the type of the first.
  p->Kill(DeathTypes::SceneryTree, 0.0f);
  StepUntil([&] { return p->IsDead; }, 10);
  EXPECT_EQ(p->deathSequencesStarted, 1);
  EXPECT_EQ(p->DeathType, DeathTypes::Fall);
}

TEST_F(RunTest, EndOfRunDelayEndsAtAStepThatLandsOnZero) {
  // At 0.05 s a step, the 20 frames allowed below give game over one second to arrive.
  StartRun(0.05);
  Step(5);
  p->Kill(DeathTypes::Fall, 0.0f);
  EXPECT_GE(StepUntil([&] { return c->IsGameOver; }, 20), 0);
}

TEST_F(RunTest, SaveMePricesDoubleWithinARunAndResetAtTheNext) {
  StartRun();
  std::vector<int> prices;
  // Called at each offer, and it answers at once. The price is stored before the size is tested,
  // so the first three offers (1, 2 and 4) are paid and the fourth (8) is declined, which ends the
  // run.
  c->onSaveMeOffered = [&] {
    prices.push_back(c->ResurrectionCost);
    if (prices.size() < 4) {
      EXPECT_TRUE(c->ResurrectAfterPayment());
      EXPECT_EQ(p->PreviousLocation, p->position);  // the teleport is not ground covered
    } else {
      c->DeclineSaveMe();
    }
  };
  for (int i = 0; i < 4; ++i) {
    // Waits until neither a countdown nor a hold is on, then runs for half a second, so that each
    // kill strikes a runner who is moving again.
    StepUntil([&] { return !c->IsInCountdown && p->Hold == false; }, 1000);
    Step(30);
    p->Kill(DeathTypes::SceneryRock, 0.0f);
    // Either outcome ends the wait: a countdown after a paid offer, or the handling of the end of
    // the run.
    StepUntil([&] { return c->IsHandlingEndGame || c->IsInCountdown; }, 100);
  }
  EXPECT_EQ(prices, (std::vector<int>{1, 2, 4, 8}));
  c->OnRestartClickedUI();
  EXPECT_EQ(c->ResurrectionCost, 1);
}

TEST_F(RunTest, AJumpSwipedWhileStumblingIsPerformedWhenTheStumbleEnds) {
  StartRun();
  Step(20);
  // Twenty seconds since the last stumble is outside the ten-second window, so this stumble slows
  // the runner without bringing the pack down.
  p->StumbleKillTimer = 20.0f;
  p->Stumble(0.0f, false);
  Step(6);
  TouchInput* input = driver->Input();
  // Writes the swipe as fresh input: the flag together with an age of zero.
  input->ShouldJump = true;
  input->TimeSinceShouldJump = 0.0f;
  const int frames = StepUntil([&] { return p->IsJumping; }, 40);
  // A result of 0 would mean that the runner was already jumping when the swipe came, and -1 that
  // the jump was lost. The jump must also use up the flag, or it would be performed again.
  EXPECT_GT(frames, 0);
  EXPECT_FALSE(input->ShouldJump);
}

TEST_F(RunTest, BalanceStateFollowsTheDifficultyDistance) {
  StartRun();
  TrackBuilder& builder = driver->Track()->Builder();
  EXPECT_TRUE(builder.AllowTurns);
  EXPECT_TRUE(builder.AllowObstacles);
  EXPECT_EQ(builder.MaxTrackPieceDifficulty, 1);
  // The additions pile up to 499, 500, 1500 and 5100, so the first two rows sit on either side of
  // the change at 500.
  const struct {
    int add;
    int difficulty;
  } steps[] = {{499, 1}, {1, 2}, {1000, 3}, {3600, 5}};
  for (const auto& s : steps) {
    c->ManipulateDistance(s.add);
    // The new distance reaches the track builder when a frame is stepped, not inside
    // ManipulateDistance.
    Step(1);
    EXPECT_EQ(builder.MaxTrackPieceDifficulty, s.difficulty) << c->DifficultyDistanceTraveled();
  }
  // A fresh run starts from the first state again, whatever was applied before.
  builder.MaxTrackPieceDifficulty = 99;
  c->ResetLevelInformation();
  EXPECT_EQ(builder.MaxTrackPieceDifficulty, 1);
}

TEST_F(RunTest, GatesFollowTimeAndDistance) {
  StartRun();
  // The flags live in a shared object that does not belong to this driver, so frames are stepped
  // before they are read.
  BonusItemProtoData* bonus = BonusItemProtoData::SharedInstance;
  Step(2);
  EXPECT_FALSE(bonus->AllowBonusItems);
  EXPECT_FALSE(bonus->AllowDoubleCoins);
  c->ManipulateDistance(600);
  // Distance and time since the last power-up are both moved past their gates, and one frame lets
  // the controller apply them. Triple coins stay shut at this distance.
  p->TimeSinceLastPowerup = 15.0f;
  Step(1);
  EXPECT_TRUE(bonus->AllowBonusItems);
  EXPECT_TRUE(bonus->AllowDoubleCoins);
  EXPECT_FALSE(bonus->AllowTripleCoins);
}

TEST_F(RunTest, DistanceIsPricedWithTheStepThatMovedTheRunner) {
  StartRun();
  Step(30);
  // Sets up a step of 0.25 in 1/60 s, a speed of 15, worth 0.075 * 15 * 0.25 = 0.28. Pricing the
  // same ground with the 1/600 s frame passed below would take the speed for 150 and credit ten
  // times as much.
  p->PreviousLocation = p->position - glm::vec3(0.0f, 0.0f, 0.25f);
  p->lastStepDt = 1.0f / 60.0f;
  const float before = c->DistanceTraveled;
  c->doComputeDistanceTraveled(1.0f / 600.0f, 1.0f / 600.0f);  // a tiny frame after a normal step
  EXPECT_NEAR(c->DistanceTraveled - before, RunFormulas::ScoredDistance(1.0f / 60.0f, 0.25f), 1e-4f);
}

TEST_F(RunTest, StoredQualityOutsideTheTiersIsDetectedAgain) {
  // 7 and -5 are no tiers, so the device decides and four processors give HighEnd. 1 is a tier and
  // is kept, and as it expects a different result, a stored value that was ignored would show.
  for (int stored : {7, -5, 1}) {
    GameController controller;
    RunPrefs prefs;
    prefs.SetInt("UserSetQuality", stored);
    controller.Prefs = &prefs;
    controller.Device.processorCount = 4;
    // Preferences and device data have to be in place before Awake, which settles the tier from
    // them.
    controller.Awake();
    EXPECT_EQ(controller.GetDeviceGeneration(), stored == 1 ? DeviceGeneration::MedEnd : DeviceGeneration::HighEnd);
  }
}

TEST_F(RunTest, TutorialLessonsAdvanceRestartAndEnd) {
  StartRun(1.0 / 60.0, true);
  ASSERT_TRUE(c->IsTutorialMode);
  EXPECT_EQ(c->TutorialID, TutorialLesson::Jump);
  EXPECT_FALSE(driver->Track()->QueuedPiecesToAdd().empty());
  // The lesson segments are queued in the order the lessons run.
  auto* track = driver->Track();
  RunPiece* last = c->trackRoot;
  int lessonsQueued = c->TutorialSegmentID;
  // Attaching pieces is what moves TutorialSegmentID on, so the track is extended at its open end
  // until the counter reaches 7. The limit of 400 keeps a counter that stands still from looping
  // forever.
  for (int i = 0; i < 400 && c->TutorialSegmentID < 7; ++i) {
    while (last->NextTrackPiece() != nullptr) last = last->NextTrackPiece();
    track->AttachRandomPiece(last, 0);
    lessonsQueued = c->TutorialSegmentID;
  }
  EXPECT_EQ(lessonsQueued, 7);

  // A death restarts the lesson rather than ending the run.
  StartRun(1.0 / 60.0, true);
  Step(20);
  p->Kill(DeathTypes::SceneryTree, 0.0f);
  StepUntil([&] { return p->IsDead; }, 10);
  // The wait for death above is needed: straight after Kill the runner is not dead yet, and this
  // wait would end at once without a restart having happened.
  StepUntil([&] { return !p->IsDead; }, 200);
  EXPECT_FALSE(p->IsDead);
  EXPECT_EQ(c->TutorialID, TutorialLesson::Jump);
  EXPECT_FALSE(driver->Report().ended);
  EXPECT_FLOAT_EQ(p->getRunVelocity(), p->playerSpeedInTutorial);

  // Each step shows one lesson; from 9 on the tutorial ends, once the last message is gone,
  // and nothing advances further.
  c->tutorialLessonsShown.clear();
  // Eight lessons are recorded, so the last two of the ten rounds show that nothing follows Done.
  // Each round opens the gate for the next step, marks the power as used so that the meter lesson
  // is not repeated, and gives the HUD ten seconds to drop its message.
  for (int i = 0; i < 10; ++i) {
    c->canShowNextTutorialStep = true;
    c->tutorialPowerUsed = true;
    driver->Hud()->Step(10.0f);
    c->ShowNextTutorial();
  }
  EXPECT_EQ(c->tutorialLessonsShown, (std::vector<TutorialLesson>{TutorialLesson::Kestor, TutorialLesson::Turn, TutorialLesson::Slide,
                                                       TutorialLesson::Avoid, TutorialLesson::Tilt, TutorialLesson::Meter,
                                                       TutorialLesson::MeterCheck, TutorialLesson::Done}));
  EXPECT_FALSE(c->IsTutorialMode);
  EXPECT_EQ(c->TutorialID, TutorialLesson::Done);
  EXPECT_EQ(c->currentBalanceState, nullptr);
  EXPECT_FLOAT_EQ(c->DistanceTraveled, 29.0f);
}

TEST_F(RunTest, MeterLessonWithoutThePowerIsRunAgainWithAFullerMeter) {
  StartRun(1.0 / 60.0, true);
  Step(20);
  c->TutorialID = TutorialLesson::Meter;
  c->canShowNextTutorialStep = true;
  // This flag sends the lesson round again: the step still moves on to MeterCheck, but it adds 200
  // to the meter and kills the runner with Unknown.
  c->tutorialPowerUsed = false;
  const float meter = p->CoinCountForBonus;
  c->ShowNextTutorial();
  EXPECT_EQ(c->TutorialID, TutorialLesson::MeterCheck);
  EXPECT_FLOAT_EQ(p->CoinCountForBonus, meter + 200.0f);
  StepUntil([&] { return p->IsDead; }, 10);
  EXPECT_EQ(p->DeathType, DeathTypes::Unknown);
}

TEST_F(RunTest, TutorialRestartWithoutASafeSpotEndsTheRun) {
  StartRun(1.0 / 60.0, true);
  Step(20);
  // Without a track the controller has no place to set the runner back on, so the death ends the
  // run as it would outside the tutorial.
  c->Track = nullptr;
  p->Kill(DeathTypes::SceneryTree, 0.0f);
  StepUntil([&] { return driver->Report().ended; }, 200);
  EXPECT_TRUE(driver->Report().ended);
}

TEST_F(RunTest, SideTutorialFlagsAreKeptInMemoryWhenStored) {
  StartRun();
  c->MarkAbilityTutorialPlayed();
  c->MarkUtilityTutorialPlayed();
  EXPECT_TRUE(c->abilityTutorialPlayed);
  EXPECT_TRUE(c->utilityTutorialPlayed);
  EXPECT_EQ(c->Prefs->GetInt("abilityTutorialPlayedInt", 0), 1);
}

TEST_F(RunTest, HeadlessPlayEndsWithADeathAndSavedRecords) {
  game::GameOptions options;
  options.frames = 20000;
  options.seed = 11;
  // Each game is played to its end before the next driver is made, so state left behind by the
  // first would show as a different frame count or score in the second.
  game::HeadlessDriver driverA(options);
  const auto a = driverA.Play();
  game::HeadlessDriver driverB(options);
  const auto b = driverB.Play();
  EXPECT_TRUE(a.ended);
  EXPECT_TRUE(a.recordsSaved);
  EXPECT_GE(a.deathType, -1);
  EXPECT_GT(a.distance, 0.0f);
  EXPECT_EQ(a.frames, b.frames);  // one seed, one run
  EXPECT_EQ(a.score, b.score);
}

}  // namespace
