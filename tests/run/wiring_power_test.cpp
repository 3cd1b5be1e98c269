#include "run/wiring_fixture.h"

#include "pickups/powers.h"

namespace {

using WiringPowerTest = WiringTest;

TEST_F(WiringPowerTest, CollectedCoinsFillTheMeterAndMakeThePowerReady) {
  StartRun(5);
  KeepRunnerSafe();
  const int threshold = p->PowerMeterThreshold();
  ASSERT_GT(threshold, 0);
  const int frames = FillMeter();
  ASSERT_GE(frames, 0) << "the meter never filled";
  // Each coin reaches the meter a moment after it was picked up.
  EXPECT_GE(p->CoinCountTotal, threshold);
  EXPECT_GE(p->PowerMeterPoints(), static_cast<float>(threshold));
  EXPECT_EQ(p->CoinCountForBonus, p->PowerMeterPoints()) << "the runner's fields mirror the meter";
  ASSERT_TRUE(c->activePower());
  EXPECT_EQ(c->activePower()->PowerID, 5);
  EXPECT_FALSE(c->IsPowerActive()) << "ready, not fired";
  EXPECT_GE(c->collectedBonusItemPerRun[0], threshold);
}

TEST_F(WiringPowerTest, FiringTheMagnetRunsItsTimelineOnTheRunner) {
  StartRun(5);
  KeepRunnerSafe();
  ASSERT_GE(FillMeter(), 0);
  c->UsePower();
  ASSERT_TRUE(c->IsPowerActive());
  EXPECT_EQ(c->PowersUsedThisRun, 1);
  EXPECT_TRUE(pickups->Effects.HasVacuum);
  EXPECT_TRUE(pickups->Effects.IsPowerInUse()) << "the meter takes no coins while the magnet runs";
  const float duration = static_cast<float>(c->activePower()->Duration);
  EXPECT_GT(duration, 0.0f);

  // A second request while it runs fires nothing more.
  c->UsePower();
  EXPECT_EQ(c->PowersUsedThisRun, 1);

  // Coins laid off to the side are pulled in while the magnet runs.
  BonusItem* coin = SpawnAtRunner(BonusItemType::Coin);
  ASSERT_NE(coin, nullptr);
  coin->position += glm::vec3(6.0f, 0.0f, 0.0f);
  const BonusItemHandle pulled(coin);
  const int coinsBefore = p->CoinCountTotal;
  Step(30);
  EXPECT_GT(p->CoinCountTotal, coinsBefore);
  EXPECT_TRUE(pulled.Get() == nullptr || pulled.Get()->HasBeenCollected);

  // The track ahead carries coins, so the meter may already hold the few collected as the
  // power ended; the charge that fired the power is gone.
  const int frames = StepUntil([&] { return !c->activePower(); }, static_cast<int>(duration * 60.0f) + 120);
  ASSERT_GE(frames, 0) << "the magnet never ended";
  EXPECT_FALSE(pickups->Effects.HasVacuum);
  EXPECT_LT(p->PowerMeterPoints(), p->PowerMeterThreshold() * 0.25f) << "a spent power empties the meter";
  EXPECT_FALSE(c->IsPowerActive());
  EXPECT_EQ(driver_->Report().powersUsed, 1);
}

TEST_F(WiringPowerTest, ARequestWithoutAFullMeterFiresNothing) {
  StartRun(5);
  KeepRunnerSafe();
  c->UsePower();
  EXPECT_FALSE(c->IsPowerActive());
  EXPECT_EQ(c->PowersUsedThisRun, 0);
}

TEST_F(WiringPowerTest, AStumbleLosesAReadyPower) {
  StartRun(1);
  ASSERT_GE(FillMeter(), 0);
  ASSERT_TRUE(c->activePower());
  // A first stumble, long after any other.
  p->StumbleKillTimer = p->DeathByMonkeyTime;
  p->Stumble(0.0f, false);
  EXPECT_FALSE(c->activePower());
  EXPECT_EQ(p->PowerMeterPoints(), 0.0f);
}

}  // namespace
