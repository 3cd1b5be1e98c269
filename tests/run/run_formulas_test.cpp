/*
 * Checks the functions of RunFormulas and SafeMath::SaturatingAdd on tables of plain numbers, with
 * no run or controller behind them. The cases cover the credit for ground covered, the distance
 * the pack keeps, acceleration and slide length, and the save-me price. Besides ordinary values
 * they pin the edges: steps of no or negative length, band limits, clamps and integer overflow.
 */
#include <gtest/gtest.h>

#include <limits>

#include "common/safe_math.h"
#include "run/run_formulas.h"

namespace {

using namespace RunFormulas;

TEST(ScoredDistanceTest, GrowsWithTheSquareOfSpeed) {
  // The credit is 0.075 * moved * speed, with speed = moved / dt. 1/6 in 1/60 s is a speed of 10
  // and gives 0.125; twice the ground in the same time gives four times that, 0.5. Zero, negative
  // and denormal steps give 0, so the division never yields an infinite credit.
  const struct {
    float dt, moved, expected;
  } cases[] = {
      {1.0f / 60.0f, 1.0f / 6.0f, 0.075f * 10.0f / 6.0f},  // 10 m/s for one frame
      {1.0f / 60.0f, 1.0f / 3.0f, 0.075f * 20.0f / 3.0f},  // twice the speed, twice the ground
      {1.0f / 30.0f, 1.0f / 3.0f, 0.075f * 10.0f / 3.0f},  // 10 m/s for two frames' time
      {0.0f, 1.0f, 0.0f},
      {-0.1f, 1.0f, 0.0f},
      {std::numeric_limits<float>::denorm_min(), 1.0f, 0.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(ScoredDistance(c.dt, c.moved), c.expected, 1e-5f) << c.dt << " " << c.moved;
  // Same ground at twice the speed scores twice as much.
  EXPECT_NEAR(ScoredDistance(0.05f, 1.0f), 2.0f * ScoredDistance(0.1f, 1.0f), 1e-5f);
}

TEST(ChaseDistanceTest, PackClosesInAfterAStumbleAndDriftsBack) {
  // The first two inputs are the time since the last stumble and the window; flags left out keep
  // their defaults. The formula is held between 2.5 and 10: at 7 s it would give -6.9 and at 15 s
  // 11.5.
  const struct {
    ChaseInputs in;
    float expected;
  } cases[] = {
      {{0.0f}, 2.5f},
      {{7.0f}, 2.5f},          // run start: still close
      {{12.0f}, 4.6f},         // 12/20*46-23
      {{14.0f}, 9.2f},
      {{15.0f}, 10.0f},        // past the window's distance it holds at 10
      {{100.0f}, 10.0f},
      {{100.0f, 10.0f, true}, 2.5f},                 // catacombs keep it close
      {{100.0f, 10.0f, false, true}, 11.0f},         // sliding
      {{100.0f, 10.0f, false, false, true}, 15.0f},  // just turned
      {{100.0f, 10.0f, false, false, false, true}, 18.0f},
      {{100.0f, 10.0f, false, true, true, true}, 11.0f},  // sliding wins over the others
      {{100.0f, 10.0f, false, false, false, false, true}, 0.0f},
      {{5.0f, 0.0f}, 2.5f},  // no window configured
  };
  for (const auto& c : cases) EXPECT_NEAR(ChaseTargetDistance(c.in), c.expected, 1e-4f) << c.in.stumbleKillTimer;
}

TEST(ChaseDistanceTest, FollowDistanceMovesAtTenMetresPerSecond) {
  // A step of 0.1 s covers 1.0, towards the target from either side. A negative step moves
  // nothing.
  EXPECT_FLOAT_EQ(StepFollowDistance(7.5f, 10.0f, 0.1f), 8.5f);
  EXPECT_FLOAT_EQ(StepFollowDistance(7.5f, 2.5f, 0.1f), 6.5f);
  EXPECT_FLOAT_EQ(StepFollowDistance(7.5f, 7.9f, 0.1f), 7.9f);  // snaps when closer than one step
  EXPECT_FLOAT_EQ(StepFollowDistance(7.5f, 2.5f, -1.0f), 7.5f);
}

TEST(SpeedModelTest, AccelerationBandsAndSlideLength) {
  // Each limit has its side: 0.5 already belongs to the second band, 0.85 still to the third, and
  // anything above that to the fourth.
  const float bands[4] = {30, 10, 1.5f, 0.75f};
  EXPECT_EQ(AccelerationForPercent(0.49f, bands), 30);
  EXPECT_EQ(AccelerationForPercent(0.5f, bands), 10);
  EXPECT_EQ(AccelerationForPercent(0.65f, bands), 10);
  EXPECT_EQ(AccelerationForPercent(0.85f, bands), 1.5f);
  EXPECT_EQ(AccelerationForPercent(0.86f, bands), 0.75f);
  EXPECT_NEAR(SlideDurationFor(10.0f, 0.07f), 0.7f, 1e-6f);
  // 10.8 * 0.07 is 0.756, which is held at 0.75.
  EXPECT_FLOAT_EQ(SlideDurationFor(10.8f, 0.07f), 0.75f);
}

TEST(SaveMePriceTest, DoublesAndHoldsAtTheLimit) {
  int cost = 1;
  for (int expected : {2, 4, 8, 16}) EXPECT_EQ(cost = NextResurrectionCost(cost), expected);
  // Doubling 1 << 30 gives 2^31, one more than an int holds, so the price stays at the limit.
  EXPECT_EQ(NextResurrectionCost(1 << 30), std::numeric_limits<int>::max());
  EXPECT_EQ(NextResurrectionCost(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
  // Zero has to become 1, as doubling alone would keep it at zero for good.
  EXPECT_EQ(NextResurrectionCost(0), 1);
}

TEST(SaturatingAddTest, HoldsAtTheThirtyTwoBitLimits) {
  EXPECT_EQ(SafeMath::SaturatingAdd(5, 7), 12);
  EXPECT_EQ(SafeMath::SaturatingAdd(std::numeric_limits<std::int32_t>::max() - 1, 10), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(SafeMath::SaturatingAdd(std::numeric_limits<std::int32_t>::min(), -1), std::numeric_limits<std::int32_t>::min());
  // The second addend can be 64 bits wide. Cutting this sum to 32 bits would give -1 instead of
  // the limit.
  EXPECT_EQ(SafeMath::SaturatingAdd(0, std::numeric_limits<std::int64_t>::max()), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
