/*
 * Follows powers from firing to their end: how long they last, what they ask of the run, which
 * statistics they record and how they spend buffs. Fire equips a power, fills the meter and
 * triggers it through a PowerDriver. The tests then call Step with chosen times and change the
 * fake host between steps. Most timed powers end when the host reports that their effect is gone,
 * while hypnosis runs on a clock that the driver keeps. The numbers expected here follow from the
 * fixture's catalogues together with any artifact levels or buffs a test adds.
 */
#include "pickups/power_driver.h"
#include "pickups/powers.h"
#include "pickups_fixture.h"

namespace {

using PowerTimeline = PickupsTest;

// Fires the character's power with a full meter and hands back the driver.
PowerDriver Fire(PickupsTest& test, FakeHost& host, int powerId) {
  // The order matters: the power must be chosen and the meter full (100 of 100) before
  // CreateOrShowPower, and UsePower can only fire what that call has made ready.
  test.SetCharacterPower(powerId);
  host.meter = 100;
  PowerDriver driver;
  driver.CreateOrShowPower();
  driver.UsePower();
  return driver;
}

TEST_F(PowerTimeline, BoostRunsForItsDistanceAtTopSpeedUntilTheRunnerLands) {
  StartProfile();
  PowerDriver driver = Fire(*this, host, 3);
  ASSERT_TRUE(driver.activePower()->Active);
  EXPECT_FLOAT_EQ(host.boostDistance, 250.0f);
  EXPECT_FLOAT_EQ(host.powerUsedSeconds, 10.0f);  // 250 m at 25 m/s
  EXPECT_FLOAT_EQ(host.meterDrainSeconds, 10.0f);
  EXPECT_EQ(stats.Added("PowerupUsedBoost"), 1.0f);
  driver.Step(0.016f);
  EXPECT_TRUE(driver.activePower());
  // Stands for the landing. The power has no timer to wait for: it was still active one step
  // earlier, and the next step finds the boost gone and ends it.
  host.boost = false;
  driver.Step(0.016f);
  EXPECT_FALSE(driver.activePower());
  EXPECT_EQ(host.meterResets, 1);
}

TEST_F(PowerTimeline, MagnetAndPoofLastTheirUpgradedDurations) {
  PlayerStats& player = StartProfile();
  player.artifactLevels[2] = 3;  // power duration +30 %
  PowerDriver magnet = Fire(*this, host, 5);
  EXPECT_FLOAT_EQ(host.vacuumSeconds, 13.0f);
  EXPECT_FLOAT_EQ(host.powerUsedSeconds, 13.0f);
  EXPECT_EQ(stats.Added("PowerupUsedMagnet"), 1.0f);
  // The fake's magnet does not run out by itself, so clearing the flag plays the end of the 13
  // seconds.
  host.vacuum = false;
  magnet.Step(0.016f);
  EXPECT_FALSE(magnet.activePower());

  PowerDriver poof = Fire(*this, host, 2);
  // The catalogue value of 10 s times 1.3 from the level 3 artifact.
  EXPECT_FLOAT_EQ(host.poofSeconds, 13.0f);
  EXPECT_EQ(stats.Added("PowerupUsedPoof"), 1.0f);
  // The poof alone does not count as a power other than the shield.
  EXPECT_EQ(stats.Added("UseAbility"), 2.0f);
  EXPECT_EQ(stats.Added("UsePowerupOtherThanShield"), 1.0f);
}

TEST_F(PowerTimeline, ADyingRunnerEndsATimedPowerAndSpendsOneBuffUse) {
  PlayerStats& player = StartProfile();
  Buff buff;
  // Buffs refer to a power by its id, so this one belongs to the magnet fired below.
  buff.itemID = 5;
  buff.usesLeft = 1;
  player.buffs.push_back(buff);
  PowerDriver driver = Fire(*this, host, 5);
  // The magnet effect is still on in the host, so it is the death alone that ends the power. The
  // buff's single use is spent and the empty buff is removed from the list.
  host.dead = true;
  driver.Step(0.016f);
  EXPECT_FALSE(driver.activePower());
  EXPECT_TRUE(player.buffs.empty());
}

TEST_F(PowerTimeline, HypnosisLastsItsRealSecondsThroughPausesAndRefirings) {
  StartProfile();
  PowerDriver driver = Fire(*this, host, 4);
  ASSERT_TRUE(driver.activePower()->Active);
  EXPECT_FLOAT_EQ(host.timeScale, 0.5f);
  // Meter and closed window are given in game time, which runs at half speed.
  EXPECT_FLOAT_EQ(host.powerUsedSeconds, 7.5f);
  // Catalogue value 15, so 15 unpaused steps of one second are needed: 10 here, then 4 after the
  // pause, and the last one ends it.
  for (int i = 0; i < 10; ++i) driver.Step(1.0f);
  // A long pause does not run the clock down.
  host.paused = true;
  for (int i = 0; i < 100; ++i) driver.Step(1.0f);
  host.paused = false;
  EXPECT_TRUE(driver.IsSlowMotionRunning());
  EXPECT_EQ(host.unhypnotized, 0);
  for (int i = 0; i < 4; ++i) driver.Step(1.0f);
  EXPECT_EQ(host.unhypnotized, 0);
  driver.Step(1.0f);
  EXPECT_EQ(host.unhypnotized, 1);
  EXPECT_FLOAT_EQ(host.timeScale, 1.0f);
  EXPECT_FALSE(driver.activePower());
}

TEST_F(PowerTimeline, ANewHypnosisRestartsTheClockOfTheOldOne) {
  StartProfile();
  PowerDriver driver = Fire(*this, host, 4);
  // Uses up 10 of the first hypnosis's 15 seconds. If its clock were kept, the slow motion would
  // end 5 seconds after the second firing.
  for (int i = 0; i < 10; ++i) driver.Step(1.0f);
  // A stumble loses the running power; the slow motion still ends on time.
  driver.LosePower();
  host.meter = 100;
  driver.CreateOrShowPower();
  driver.UsePower();
  ASSERT_TRUE(driver.activePower()->Active);
  // 14 of the new 15 seconds. The count of 1 at the end also shows that the first hypnosis did not
  // cause an ending of its own.
  for (int i = 0; i < 14; ++i) driver.Step(1.0f);
  EXPECT_EQ(host.unhypnotized, 0);
  driver.Step(1.0f);
  EXPECT_EQ(host.unhypnotized, 1);
}

TEST_F(PowerTimeline, ALostHypnosisStillEndsItsSlowMotion) {
  StartProfile();
  PowerDriver driver = Fire(*this, host, 4);
  // Losing the power clears it from the driver but not its effect. If the clock went with it, the
  // game would stay at half speed.
  driver.LosePower();
  for (int i = 0; i < 15; ++i) driver.Step(1.0f);
  EXPECT_EQ(host.unhypnotized, 1);
  EXPECT_FLOAT_EQ(host.timeScale, 1.0f);
}

TEST_F(PowerTimeline, ShieldDurationIsRecomputedFromTheCatalogueOnEveryFiring) {
  PlayerStats& player = StartProfile();
  Buff buff;
  buff.itemID = 1;
  buff.usesLeft = 5;
  buff.statValueType = StatValueType::Percent;
  // As a percentage, 1.0 means +100 %, so 5 s x (1 + 1.0) = 10 s. Five uses are enough for the
  // three firings below.
  buff.statValue = 1.0;
  player.buffs.push_back(buff);
  // If the lengthened duration were written back to the shared power, the second firing would
  // start from 10 s and give 20 s.
  for (int firing = 0; firing < 3; ++firing) {
    SCOPED_TRACE(firing);
    PowerDriver driver = Fire(*this, host, 1);
    EXPECT_TRUE(host.shield);
    EXPECT_FLOAT_EQ(host.shieldSeconds, 10.0f);  // 5 s doubled by the buff, every time
    EXPECT_EQ(host.meterDrainSeconds, 0.0f);     // the shield leaves the meter alone
    // Ends the power, and also makes the shield check in the next round prove a new firing instead
    // of seeing the old flag.
    host.shield = false;
    driver.Step(0.016f);
    EXPECT_FALSE(driver.activePower());
  }
}

TEST_F(PowerTimeline, InstantPowersPayOutOnceAndEndOnTheNextCheck) {
  PlayerStats& player = StartProfile();
  host.coinMultiplier = 3;
  PowerDriver coins = Fire(*this, host, 6);
  EXPECT_EQ(host.coins, 21);  // 7.9 coins count as 7, times the coin multiplier
  EXPECT_FLOAT_EQ(host.meterDrainSeconds, 0.5f);
  coins.Step(0.016f);
  EXPECT_FALSE(coins.activePower());

  PowerDriver gems = Fire(*this, host, 7);
  // The record's value is 0, so the payout of 5 does not come from the catalogue.
  EXPECT_EQ(host.gems, 5);
  PowerDriver score = Fire(*this, host, 0);
  EXPECT_EQ(host.score, 10000);  // 1000 times the multiplier of 10
  EXPECT_EQ(stats.Added("PowerupUsedApprentice"), 1.0f);
  // The bits collect across firings, but three powers were fired and exactly two bits are
  // expected, so not each of them has its own bit in this set.
  EXPECT_EQ(player.abilitiesUsed, AbilityBits(AbilityUsed::Pow1) | AbilityBits(AbilityUsed::Pow2));
}

TEST_F(PowerTimeline, TheWandSweepsAheadAndIsSpentWithoutUsingABuff) {
  PlayerStats& player = StartProfile();
  Buff buff;
  buff.itemID = 8;
  buff.usesLeft = 2;
  player.buffs.push_back(buff);
  PowerDriver driver = Fire(*this, host, 8);
  EXPECT_FLOAT_EQ(host.wandReach, 35.0f);
  EXPECT_EQ(host.sounds.back(), "qix_MagicWand_01");
  // The wand's effect happens entirely at firing, so the first step already ends it, with no host
  // flag to clear.
  driver.Step(0.016f);
  EXPECT_FALSE(driver.activePower());
  // The buff matches the power's id and still keeps both uses, unlike the magnet's buff, which
  // loses one when its power ends.
  EXPECT_EQ(player.buffs.front().usesLeft, 2);
  EXPECT_TRUE(player.abilitiesUsed & AbilityBits(AbilityUsed::Pow6));
}

TEST_F(PowerTimeline, TheFirstUseOfAnAbilityEverCountsTowardsUsingEverything) {
  StartProfile();
  Fire(*this, host, 5);
  // Ends the first magnet in the host, so the second firing starts from a clean state. It adds to
  // the magnet's own statistic but not to the one for first uses.
  host.vacuum = false;
  Fire(*this, host, 5);
  EXPECT_EQ(stats.Added("UseEverything"), 1.0f);
  EXPECT_EQ(stats.Added("PowerupUsedMagnet"), 2.0f);
}

}  // namespace
