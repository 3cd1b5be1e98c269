/*
 * Plays the runner's boosts, bubbles and other timed effects against a clock the tests move by
 * hand. Effects are started on the player or on RunnerEffects directly, Run feeds time to
 * RunnerEffects, and the results are read from both objects, which point at each other.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/game_player.h"
#include "run/runner_effects.h"

namespace {

class EffectsTimeline : public ::testing::Test {
 protected:
  EffectsTimeline() : effects(player) {
    player.Effects = &effects;
    player.SetPlayerVelocity(12.0f);
  }
  // An eighth of a second is exact in binary, so the steps add up without rounding: Run(1.875f)
  // makes exactly 15 updates, and one more reaches 2 s.
  void Run(float seconds, float dt = 0.125f) {
    for (float t = 0.0f; t < seconds; t += dt) effects.Update(dt);
  }

  // Declared before effects, which is constructed from it and so must be destroyed first.
  GamePlayer player;
  RunnerEffects effects;
};

TEST_F(EffectsTimeline, BoostEndsTwoSecondsAfterEndBoostAndLandsAtTheMinimumSpeed) {
  player.StartBoost(250.0f);
  EXPECT_TRUE(player.HasBoostEffect());
  player.EndBoost();
  EXPECT_TRUE(effects.boostEnding);
  Run(1.875f);
  EXPECT_TRUE(player.HasBoostEffect());
  EXPECT_FALSE(effects.kestorRendererOn);  // the companion is gone at 1.75 s
  Run(0.125f);
  EXPECT_FALSE(player.HasBoostEffect());
  EXPECT_FLOAT_EQ(player.getRunVelocity(), 14.0f);

  // The first boost ended from a speed of 12 and was lifted to 14; a runner already at 18 keeps
  // that speed.
  player.SetPlayerVelocity(18.0f);
  player.StartBoost(250.0f);
  player.EndBoost();
  Run(2.0f);
  EXPECT_FLOAT_EQ(player.getRunVelocity(), 18.0f);
}

TEST_F(EffectsTimeline, ABoostStartedWhileTheLastOneEndsCanStillEnd) {
  player.StartBoost(250.0f);
  player.EndBoost();
  Run(1.0f);
  player.StartBoost(100.0f);  // renewed during the ending
  EXPECT_FALSE(effects.boostEnding);
  Run(2.0f);                   // the old ending's calls are gone
  EXPECT_TRUE(player.HasBoostEffect());
  EXPECT_TRUE(effects.kestorRendererOn);
  player.boostDistanceLeft = 0.0f;  // the distance runs out
  // Nobody calls EndBoost here: the next update finds no distance left and starts the ending
  // itself.
  Run(0.125f);
  EXPECT_TRUE(effects.boostEnding);
  Run(2.0f);
  EXPECT_FALSE(player.HasBoostEffect());
  player.StartBoost(50.0f);
  // Unlike the renewal above, this start comes while the boost is not ending, so the first 50
  // stands.
  player.StartBoost(500.0f);  // refused while running
  EXPECT_FLOAT_EQ(effects.BoostDistanceLeft(), 50.0f);
}

TEST_F(EffectsTimeline, HeadStartUpgradeLengthensTheBoost) {
  effects.HeadStartUpgradeDistance = 250.0f;
  player.StartBoost(1000.0f);
  // Set after the boost has started; the distance read afterwards is 1000 + 250.
  player.HasSuperBoost = true;
  EXPECT_FLOAT_EQ(effects.BoostDistanceLeft(), 1250.0f);
}

// The checks fall at 1.875 s, not yet flashing; 2.125 s, flashing; 4.125 s, popping and no longer
// active but still invincible; and 6.125 s, all over.
TEST_F(EffectsTimeline, BubbleFlashesTwoSecondsBeforeItsEndAndPopsForTwoMore) {
  player.StartVelsasBubble(4.0f);
  EXPECT_TRUE(player.IsBubbleActive());
  Run(1.875f);
  EXPECT_FALSE(effects.flashing);
  Run(0.25f);
  EXPECT_TRUE(effects.flashing);
  Run(2.0f);
  EXPECT_TRUE(effects.isEndingBubble);
  EXPECT_FALSE(player.IsBubbleActive());
  EXPECT_TRUE(player.HasInvincibility);
  Run(2.0f);
  EXPECT_FALSE(player.HasInvincibility);
  EXPECT_FALSE(effects.flashing);
}

TEST_F(EffectsTimeline, ANewBubbleCancelsTheOldOnesPendingEnd) {
  player.StartVelsasBubble(4.0f);
  Run(4.5f);  // popping
  ASSERT_TRUE(effects.isEndingBubble);
  player.StartVelsasBubble(4.0f);
  // The first bubble's pop began at 4 s and would end at 6 s. This run reaches 6.5 s, so a
  // leftover end would have shown.
  Run(2.0f);  // the old pop would have ended here
  EXPECT_TRUE(player.HasInvincibility);
  EXPECT_TRUE(player.IsBubbleActive());
}

TEST_F(EffectsTimeline, PoofInsideTheBubbleDoesNotStartAndMagnetOnlyRenews) {
  player.StartVelsasBubble(4.0f);
  effects.StartPoof(10.0f);
  EXPECT_FALSE(player.HasPoof);
  effects.StartVacuum(10.0f);
  Run(5.0f);
  // Renewed after 5 s, the magnet is back at 10 and not at 15, the old rest plus the new time.
  effects.StartVacuum(10.0f);
  EXPECT_FLOAT_EQ(effects.VacuumDuration, 10.0f);
  Run(10.0f);
  EXPECT_FALSE(effects.HasVacuum);
}

TEST_F(EffectsTimeline, SlowMotionSetsAndRestoresTheTimeScale) {
  float scale = 1.0f;
  // The effects write through this pointer, so the float has to outlive the slow motion.
  effects.TimeScale = &scale;
  effects.Hypnotize(15.0f);
  EXPECT_FLOAT_EQ(scale, 0.5f);
  effects.UnHypnotize();
  EXPECT_FLOAT_EQ(scale, 1.0f);
}

TEST_F(EffectsTimeline, ScoreMultiplierAndSaturation) {
  player.scoreMultiplier = 3;
  player.AddScore(10);
  player.AddScore(10, true);
  player.AddScore(0);
  player.AddScore(-5);
  // The first call gives 10 x 3 = 30 and the second, with the flag set, a plain 10. Zero and
  // negative amounts add nothing.
  EXPECT_EQ(player.Score, 40);
  // Both the product and the sum exceed an int here; the score must stop at the largest value and
  // not wrap to a negative one.
  player.scoreMultiplier = std::numeric_limits<int>::max();
  player.AddScore(std::numeric_limits<int>::max());
  EXPECT_EQ(player.Score, std::numeric_limits<int>::max());
  effects.coinMultiplierBoost = std::numeric_limits<int>::max();
  effects.AddCoinsToScore(3);
  effects.AddCoinsToScore(3);
  EXPECT_EQ(player.CoinCountTotal, std::numeric_limits<int>::max());
}

}  // namespace
