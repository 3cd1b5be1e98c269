/*
 * Checks when a character's power may fire and how the meter behaves around it. A test picks a
 * power id for the character, CreateOrShowPower() turns it into the driver's activePower(), and
 * UsePower() tries to fire it. The outcome is read from the power's Active flag and from counters
 * on the fixture's shared host, so the id has to be set before the power is created.
 */
#include "pickups/power_driver.h"
#include "pickups/powers.h"
#include "pickups_fixture.h"

namespace {

using PowerUse = PickupsTest;

// The run state a firing meets; every flag defaults to a plain run with a full meter.
struct RunState {
  bool balloon = false, leavingBalloon = false, boost = false, superBoost = false, tunnel = false;
  bool dying = false, falling = false;
  float meter = 100;
};

struct UseCase {
  const char* name;
  int powerId;
  RunState state;
  bool fires;
};

// Each row gets its own host and driver, so a power left running in one row cannot block the next.
// Row three shows the meter's limit: 99.5 of 100 still refuses the firing.
TEST_F(PowerUse, FiringFollowsThePowerAndTheRunState) {
  const UseCase cases[] = {
      {"starter on plain track", 2, {}, true},
      {"boost on plain track", 3, {}, true},
      {"meter one short of full", 5, {.meter = 99.5f}, false},
      {"dying runner", 0, {.dying = true}, false},
      {"falling runner", 0, {.falling = true}, false},
      {"starter on the balloon", 2, {.balloon = true}, false},
      {"boost on the balloon", 3, {.balloon = true}, false},
      {"magnet on the balloon", 5, {.balloon = true}, false},
      {"magnet while leaving the balloon", 5, {.leavingBalloon = true}, false},
      {"shield on the balloon", 1, {.balloon = true}, true},
      {"hypnosis on the balloon", 4, {.balloon = true}, true},
      {"boost during a boost", 3, {.boost = true}, false},
      {"score bonus during a boost", 0, {.boost = true}, true},
      {"coin bonus during a boost", 6, {.boost = true}, true},
      {"magnet during a boost", 5, {.boost = true}, false},
      {"gem bonus during a head start", 7, {.superBoost = true}, false},
      {"score bonus during a head start", 0, {.superBoost = true}, true},
      {"wand in a tunnel", 8, {.tunnel = true}, false},
      {"coin bonus in a tunnel", 6, {.tunnel = true}, true},
  };
  StartProfile();
  for (const UseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Replacing the whole host clears its counters as well as its flags, which lets the mark count
    // below be compared with exactly 1 or 0.
    host = FakeHost{};
    host.onBalloon = c.state.balloon;
    host.leavingBalloon = c.state.leavingBalloon;
    host.boost = c.state.boost;
    host.superBoost = c.state.superBoost;
    host.inTunnel = c.state.tunnel;
    host.dying = c.state.dying;
    host.falling = c.state.falling;
    host.meter = c.state.meter;
    SetCharacterPower(c.powerId);
    PowerDriver driver;
    driver.CreateOrShowPower();
    // Stops here if the id gave no power, since the lines below dereference it.
    ASSERT_TRUE(driver.activePower());
    driver.UsePower();
    EXPECT_EQ(host.tutorialPowerMarks, c.fires ? 1 : 0);
    // A refused firing leaves the power ready; the boost alone may refuse on the balloon itself.
    EXPECT_EQ(driver.activePower()->Active, c.fires);
    driver.activePower()->Active = false;
  }
}

TEST_F(PowerUse, BoostFiredFromTheBalloonExitStaysReadyAndUnspent) {
  StartProfile();
  SetCharacterPower(3);
  // With this flag set both routes must refuse: UsePower() through the driver, and activate()
  // called on the power itself.
  host.onBalloon = true;
  PowerDriver driver;
  driver.CreateOrShowPower();
  // The balloon rule refuses it before it reaches the power.
  driver.UsePower();
  EXPECT_FALSE(driver.activePower()->Active);
  EXPECT_FALSE(host.boost);
  // Even fired directly, the boost will not start in the balloon and stays ready.
  driver.activePower()->activate();
  EXPECT_FALSE(driver.activePower()->Active);
  EXPECT_FALSE(host.boost);
  // A refused start must not be counted as a use in the statistics either.
  EXPECT_EQ(stats.Added("UseAbility"), 0.0f);
}

TEST_F(PowerUse, AFullMeterMakesTheCharactersPowerReadyOrEmptiesAgain) {
  StartProfile();
  PowerDriver driver;
  SetCharacterPower(5);
  driver.CreateOrShowPower();
  ASSERT_TRUE(driver.activePower());
  EXPECT_EQ(driver.activePower()->Type, "InstaMagnetPower");
  EXPECT_EQ(host.powerReadyShown, 1);
  EXPECT_EQ(host.sounds.back(), "qix_UI_CoinMeterFull");

  PowerDriver none;
  SetCharacterPower(42);
  none.CreateOrShowPower();
  EXPECT_FALSE(none.activePower());
  // The total is 1 over both drivers: id 42 has no power and emptied the meter, while id 5 got its
  // power and left the meter alone.
  EXPECT_EQ(host.meterResets, 1);
}

TEST_F(PowerUse, ARunningPowerIsNotReplacedWhenTheMeterFillsAgain) {
  StartProfile();
  SetCharacterPower(5);
  PowerDriver driver;
  driver.CreateOrShowPower();
  driver.UsePower();
  ASSERT_TRUE(driver.activePower()->Active);
  // Counted after the firing, so the sounds of the first creation and of the firing are left out
  // of the comparison.
  const int soundsBefore = static_cast<int>(host.sounds.size());
  driver.CreateOrShowPower();
  EXPECT_TRUE(driver.activePower()->Active);
  EXPECT_EQ(static_cast<int>(host.sounds.size()), soundsBefore);
}

TEST_F(PowerUse, LosingAReadyPowerEmptiesTheMeterAndClearsIt) {
  StartProfile();
  SetCharacterPower(2);
  PowerDriver driver;
  driver.CreateOrShowPower();
  driver.LosePower();
  EXPECT_FALSE(driver.activePower());
  EXPECT_EQ(host.meterResets, 1);
  EXPECT_EQ(host.glowFaded, 1);
  driver.UsePower();  // nothing left to fire
  EXPECT_EQ(host.tutorialPowerMarks, 0);
}

// No catalogue is written here, so the lookup ends as it does for the unknown id 42: no power, and
// the meter emptied once.
TEST_F(PowerUse, WithoutACatalogueNoCharacterHasAPower) {
  PickupCatalogues::Register();
  GameProfile::Create().Player();
  PowerDriver driver;
  driver.CreateOrShowPower();
  EXPECT_FALSE(driver.activePower());
  EXPECT_EQ(host.meterResets, 1);
}

}  // namespace
