/*
 * Tests the power meter, which collects points up to a threshold, then grants a power and pays a
 * score bonus. The meter reads the time and the score multiplier from a host and reports its
 * results back to it, so a small fake host both drives the tests and records the outcome. Points
 * come in directly or through queued fills, which land only when Step has advanced far enough.
 */
#include <limits>

#include <gtest/gtest.h>

#include "pickups/bonus_item_pool.h"
#include "pickups/power_meter.h"
#include "common/safe_math.h"

namespace {

struct TestMeterHost : PowerMeterHost {
  float now = 0.0f;
  int multiplier = 1;
  int powersGranted = 0;
  // Wider than the points it sums, so that a wrongly repeated bonus of INT_MAX would show as a
  // larger total instead of overflowing the test's own counter.
  std::int64_t bonus = 0;
  float GameTime() const override { return now; }
  int ScoreMultiplier() const override { return multiplier; }
  void CreateOrShowPower() override { ++powersGranted; }
  void AddScoreDirect(std::int32_t points) override { bonus += points; }
};

class ItemsMeter : public ::testing::Test {
 protected:
  ItemsMeter() {
    // The meter holds a plain pointer to the host. The host is declared before the meter, so it is
    // destroyed after it.
    meter.Host = &host;
    meter.CoinCountForBonusThreshold = 10;
  }
  TestMeterHost host;
  PowerMeter meter;
};

TEST_F(ItemsMeter, CrossingTheThresholdGrantsOnePowerAndOneBonus) {
  host.multiplier = 3;
  // 9 of 10 points grants nothing. The next call passes the threshold by far but still pays once:
  // 500 x the multiplier of 3 gives 1500.
  meter.AddPointsToPowerMeter(9.0f);
  EXPECT_EQ(host.powersGranted, 0);
  meter.AddPointsToPowerMeter(25.0f);  // overshoot
  meter.AddPointsToPowerMeter(1.0f);   // already full
  EXPECT_EQ(host.powersGranted, 1);
  EXPECT_EQ(host.bonus, 1500);
}

TEST_F(ItemsMeter, PointsWhileAPowerIsInUseAreLost) {
  // Fired at time 0 for 5 seconds, so the closed window ends at time 5. Points at exactly 5.0
  // count again, while the 20 earlier ones are dropped and not paid later.
  meter.SetPowerUsed(5.0f);
  meter.AddPointsToPowerMeter(20.0f);
  EXPECT_FLOAT_EQ(meter.CoinCountForBonus, 0.0f);
  host.now = 5.0f;
  meter.AddPointsToPowerMeter(3.0f);
  EXPECT_FLOAT_EQ(meter.CoinCountForBonus, 3.0f);
  // Zero and negative amounts leave the meter as it is, so it cannot be drained this way.
  meter.AddPointsToPowerMeter(0.0f);
  meter.AddPointsToPowerMeter(-4.0f);
  EXPECT_FLOAT_EQ(meter.CoinCountForBonus, 3.0f);
}

TEST_F(ItemsMeter, DelayedFillLandsAfterItsDelayEvenWhenTheItemWasRecycled) {
  BonusItemPool pool;
  pool.SetAllTemplates();
  BonusItem* coin = BonusItem::Create(BonusItemType::Coin);
  coin->AnimatingPostCollection = true;
  // The fill is queued with a handle, not the bare pointer, which lets the meter tell that the
  // item has since begun another life.
  meter.QueueCoinFill(BonusItemHandle(coin), true);
  // The coin goes back and comes out again as something else before the fill lands.
  coin->DestroySelf();
  BonusItem* reused = BonusItem::Create(BonusItemType::Coin);
  // The rest of the test means something only if the pool hands out the same object again, hence
  // the assert.
  ASSERT_EQ(reused, coin);
  reused->BonusType = BonusItemType::Gem;
  reused->AnimatingPostCollection = true;
  // At 0.7 s the fill is still pending; the next step brings the total to 0.76 s and it lands,
  // worth one point.
  meter.Step(0.7f);
  EXPECT_FLOAT_EQ(meter.CoinCountForBonus, 0.0f);
  meter.Step(0.06f);
  EXPECT_FLOAT_EQ(meter.CoinCountForBonus, 1.0f);
  EXPECT_TRUE(reused->AnimatingPostCollection);  // the new life is not touched
  EXPECT_EQ(meter.PendingFillCount(), 0);
}

TEST_F(ItemsMeter, FillBonusSaturatesWithAHugeMultiplier) {
  host.multiplier = std::numeric_limits<std::int32_t>::max();
  // Exactly the threshold already fills the meter. The bonus times the largest multiplier would
  // overflow, so it is held at the 32-bit maximum.
  meter.AddPointsToPowerMeter(10.0f);
  EXPECT_EQ(host.bonus, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(SafeMath::SaturatingAdd(std::numeric_limits<std::int32_t>::max() - 1, 5), std::numeric_limits<std::int32_t>::max());
  // The product would be -4900000000, below the 32-bit minimum, so the lower end is clamped as
  // well.
  EXPECT_EQ(SafeMath::SaturatingMultiply(-70000, 70000), std::numeric_limits<std::int32_t>::min());
}

}  // namespace
