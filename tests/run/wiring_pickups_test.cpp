/*
 * Drops pickups on the runner, or uses stored items, and checks that the effects, counters and
 * profile follow. An item spawned at the runner's chest is collected by the next frame, so a test
 * spawns, steps once and reads the result. Profile changes need start-up first, and StartRun keeps
 * a session that already exists.
 */
#include "run/wiring_fixture.h"

#include "pickups/bonus_buttons.h"
#include "pickups/pickup_inventory.h"

namespace {

using WiringPickupsTest = WiringTest;

TEST_F(WiringPickupsTest, ABoostPickupBoostsTheRunner) {
  StartRun(5);
  Step(10);
  const float before = p->getRunVelocity();
  ASSERT_NE(SpawnAtRunner(BonusItemType::Boost), nullptr);
  Step(1);
  EXPECT_TRUE(pickups->Effects.HasBoost());
  EXPECT_TRUE(p->IsInvicible());
  EXPECT_GT(p->boostDistanceLeft, 0.0f);
  EXPECT_EQ(c->collectedBonusItemPerRun[static_cast<int>(BonusItemType::Boost)], 1);
  Step(60);
  EXPECT_GT(p->getRunVelocity(), before);
  EXPECT_EQ(driver_->Report().pickups, 1);
}

TEST_F(WiringPickupsTest, EachPickupStartsItsEffect) {
  const struct {
    BonusItemType type;
    bool (*started)(const RunPickups&, const GamePlayer&);
  } cases[] = {
      {BonusItemType::Vacuum, [](const RunPickups& r, const GamePlayer&) { return r.Effects.HasVacuum; }},
      {BonusItemType::Poof, [](const RunPickups&, const GamePlayer& g) { return g.HasPoof; }},
      {BonusItemType::MegaCoin, [](const RunPickups&, const GamePlayer& g) { return g.CoinCountTotal >= 25; }},
      {BonusItemType::ScoreBonus, [](const RunPickups&, const GamePlayer& g) { return g.Score >= 2000; }},
      {BonusItemType::Gem, [](const RunPickups&, const GamePlayer& g) { return g.GemCountTotal == 1; }},
  };
  for (const auto& k : cases) {
    // Each row gets a new driver but shares the session, so run counters are read from a new
    // runner.
    StartRun(5);
    Step(10);
    ASSERT_NE(SpawnAtRunner(k.type), nullptr);
    Step(1);
    EXPECT_TRUE(k.started(*pickups, *p)) << static_cast<int>(k.type);
  }
}

TEST_F(WiringPickupsTest, AHeadStartFromTheBonusBarGivesTheSuperBoost) {
  StartUp();
  PlayerStats& player = GameProfile::SharedInstance()->Player();
  // Earned before the run starts, while the profile from start-up is already loaded; StartRun will
  // not load it again.
  PickupInventory::EarnConsumable(player, 0, 1);
  ASSERT_EQ(PickupInventory::GetConsumableCount(player, 0), 1);
  StartRun(5);
  ASSERT_NE(BonusButtons::main(), nullptr);
  Step(5);
  BonusButtons::main()->UseHeadStart();
  EXPECT_TRUE(p->HasSuperBoost);
  EXPECT_TRUE(pickups->Effects.HasBoost());
  EXPECT_EQ(PickupInventory::GetConsumableCount(player, 0), 0);
}

TEST_F(WiringPickupsTest, AnArtifactLengthensThePowersThroughTheProfile) {
  StartRun(5);
  const float plain = pickups->ItemRunner.GetMagnetDuration();
  // The power-duration artifact, bought once.
  PlayerStats& player = GameProfile::SharedInstance()->Player();
  // The level list may be shorter than three, and index 2 must exist before it is written; added
  // entries start at level 0.
  if (player.artifactLevels.size() < 3) player.artifactLevels.resize(3, 0);
  player.artifactLevels[2] = 1;
  // One level adds a tenth, so 10 seconds would become 11, and the running game sees it without a
  // restart.
  EXPECT_NEAR(pickups->ItemRunner.GetMagnetDuration(), plain * 1.1f, 1e-3f);
}

TEST_F(WiringPickupsTest, TheHeadlessTrackCarriesCoinsAndTheRunnerCollectsThem) {
  StartRun(5);
  EXPECT_GT(pickups->Items.InUseCount(), 0) << "the opening pieces carry coin runs";
  KeepRunnerSafe();
  // Running straight down the middle passes through the centre-lane runs.
  const int frames = StepUntil([&] { return p->CoinCountTotal > 0; }, 1800);
  // StepUntil gives -1 when 1800 frames pass without a coin.
  EXPECT_GE(frames, 0);
  EXPECT_EQ(driver_->Report().coins, p->CoinCountTotal);
}

}  // namespace
