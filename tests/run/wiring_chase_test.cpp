#include "run/wiring_fixture.h"

#include "run/run_chaser_pack.h"

namespace {

using WiringChaseTest = WiringTest;

TEST_F(WiringChaseTest, AStumbleBringsThePackCloserAndASecondOneLetsItCatchTheRunner) {
  StartRun(5);
  Step(30);
  // The pack runs behind the runner from ten seconds into the run.
  c->TimeSinceGameStart = 10.5f;
  // The pack starts close and drops back once the runner has gone a while without stumbling.
  p->StumbleKillTimer = p->DeathByMonkeyTime;
  Step(90);
  ASSERT_TRUE(driver_->Chasers()->HasFlownIn());
  ASSERT_FALSE(p->IsDead);
  const float calm = c->EnemyFollowDistance;

  p->Stumble(0.0f, false);
  EXPECT_TRUE(p->IsStumbling);
  EXPECT_FALSE(driver_->Chasers()->IsAttacking());
  Step(20);
  EXPECT_LT(c->EnemyFollowDistance, calm) << "the pack closes in after a stumble";

  p->Stumble(0.0f, false);
  EXPECT_TRUE(driver_->Chasers()->IsAttacking());
  const int frames = StepUntil([&] { return p->IsDead; }, 300);
  ASSERT_GE(frames, 0) << "the pack never caught the runner";
  EXPECT_EQ(p->DeathType, DeathTypes::Baboon);
  // The catch ends the run; only the survived stumble counts as one of the run's.
  EXPECT_EQ(c->StumblesThisRun, 1);
}

TEST_F(WiringChaseTest, AStumbleOutsideTheWindowIsOnlyAStumble) {
  StartRun(5);
  Step(30);
  c->TimeSinceGameStart = 10.5f;
  p->StumbleKillTimer = p->DeathByMonkeyTime;
  p->Stumble(0.0f, false);
  // Long enough for the window to close.
  p->StumbleKillTimer = p->DeathByMonkeyTime;
  p->Stumble(0.0f, false);
  EXPECT_FALSE(driver_->Chasers()->IsAttacking());
  Step(60);
  EXPECT_FALSE(p->IsDead && p->DeathType == DeathTypes::Baboon);
}

}  // namespace
