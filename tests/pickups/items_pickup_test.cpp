/*
 * Checks how pickup items behave around a runner: when they are collected, what they give, how the
 * magnet pulls them, and how they return to their pool. The fixture owns a pool with all templates
 * set and a fake runner that registers itself, and items reach both without being handed them. A
 * test places an item, sets the runner's flags, calls FixedUpdate for one tick, and then reads
 * what the runner recorded. Time-based parts, such as the gem's flight, advance through the pool's
 * Step instead.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "items_test_runner.h"

namespace {

class ItemsPickup : public ::testing::Test {
 protected:
  // BonusItem::Create returns null for a kind without a template, so the templates have to be set
  // before a test creates anything.
  ItemsPickup() { pool.SetAllTemplates(); }

  // An item of `type` whose squared distance from the runner's target point is `d2`.
  BonusItem* ItemAt(BonusItemType type, float d2) {
    BonusItem* item = BonusItem::Create(type);
    // The target point is 0.5 above the model at the origin, so placing the item at that height
    // leaves only x to count. A d2 of 100 puts it at x = 10.
    item->position = glm::vec3(std::sqrt(d2), 0.5f, 0.0f);
    return item;
  }

  BonusItemPool pool;
  TestItemRunner runner;
};

TEST_F(ItemsPickup, PickupRadiiForCoinsOtherKindsAndTheBalloon) {
  // Offsets from the target point whose squared lengths are exact in floats.
  struct Case {
    BonusItemType type;
    bool balloon;
    glm::vec3 offset;
    bool collected;
  };
  // The squared limits depend on two things, coin or other kind, and on foot or on the balloon.
  // The pairs lie on either side of each limit: a coin at 0.5 is taken, one at 0.51 is not.
  const Case cases[] = {
      {BonusItemType::Coin, false, {0.5f, 0.5f, 0.0f}, true},         // 0.5
      {BonusItemType::Coin, false, {0.5f, 0.5f, 0.1f}, false},        // 0.51
      {BonusItemType::CoinTriple, true, {1.0f, 0.5f, 0.0f}, true},    // 1.25
      {BonusItemType::Coin, true, {1.0f, 0.5f, 0.25f}, false},        // 1.3125
      {BonusItemType::Boost, false, {1.0f, 0.5f, 0.5f}, true},        // 1.5
      {BonusItemType::Boost, false, {1.0f, 0.5f, 0.75f}, false},      // 1.8125
      {BonusItemType::Shield, true, {1.5f, 1.0f, 0.5f}, true},        // 3.5
      {BonusItemType::Shield, true, {1.5f, 1.0f, 0.75f}, false},      // 3.8125
  };
  for (const Case& c : cases) {
    runner.balloon = c.balloon;
    BonusItem* item = BonusItem::Create(c.type);
    item->position = glm::vec3(0.0f, 0.5f, 0.0f) + c.offset;
    item->FixedUpdate(0.02f);
    EXPECT_EQ(item->HasBeenCollected, c.collected) << static_cast<int>(c.type);
    // Items out of reach would otherwise stay in use, so each pass gives its item back before the
    // next one is created.
    item->DestroySelf();
  }
  // The exact limit for other kinds on the balloon, which the table above only encloses between
  // 3.5 and 3.8125. None is treated like the other non-coin kinds.
  EXPECT_FLOAT_EQ(BonusItem::PickupRadius2(BonusItemType::Gem, true), 3.75f);
  EXPECT_FLOAT_EQ(BonusItem::PickupRadius2(BonusItemType::None, false), 1.5f);
}

TEST_F(ItemsPickup, CreateGivesValuesAndRefusesEmptyOrUnknownSlots) {
  EXPECT_EQ(BonusItem::Create(BonusItemType::CoinDouble)->Value, 10);
  EXPECT_EQ(BonusItem::Create(BonusItemType::Gem)->Value, 500);
  EXPECT_FLOAT_EQ(BonusItem::Create(BonusItemType::Coin)->AngularVelocity, -300.0f);
  EXPECT_EQ(BonusItem::Create(BonusItemType::None), nullptr);
  EXPECT_EQ(BonusItem::Create(static_cast<BonusItemType>(11)), nullptr);
  // Slot 4 is the one Boost is created from; an empty template there makes Create return null
  // instead of a half-built item.
  pool.SetTemplate(4, {});
  EXPECT_EQ(BonusItem::Create(BonusItemType::Boost), nullptr);
  pool.SetTemplate(4, {true, false, true});
  // A refused Create must not leak an item, so the number in use has to be the same before and
  // after.
  const int before = pool.InUseCount();
  EXPECT_EQ(BonusItem::Create(BonusItemType::Boost), nullptr);
  EXPECT_EQ(pool.InUseCount(), before);
}

TEST_F(ItemsPickup, DoubleCoinGivesTwoCoinsTenPointsAndOneFill) {
  // The coin count, the score and the meter are separate effects: two coins, the item's Value of
  // 10 as points, and a single meter fill even though it is worth two coins.
  ItemAt(BonusItemType::CoinDouble, 0.1f)->FixedUpdate(0.02f);
  EXPECT_EQ(runner.coins, 2);
  EXPECT_EQ(runner.score, 10);
  EXPECT_EQ(runner.fillsQueued, 1);
  EXPECT_EQ(BonusItemCounts::Get(runner.collected, BonusItemType::CoinDouble), 1);
}

TEST_F(ItemsPickup, TutorialKeepsTheEffectButNotThePointsAndShieldOnlyCounts) {
  runner.tutorial = true;
  ItemAt(BonusItemType::Vacuum, 0.1f)->FixedUpdate(0.02f);
  EXPECT_EQ(runner.score, 0);
  // The effect is the first thing the runner hears of, and it starts even though the tutorial
  // withholds the score.
  EXPECT_EQ(runner.stats.front(), "StartVacuum");
  runner.tutorial = false;
  runner.stats.clear();
  ItemAt(BonusItemType::Shield, 0.1f)->FixedUpdate(0.02f);
  EXPECT_EQ(runner.score, 500);
  // The whole list is compared, so the shield must neither start another effect nor record a
  // second statistic.
  EXPECT_EQ(runner.stats, std::vector<std::string>{"CollectPowerups"});
}

TEST_F(ItemsPickup, CollectedOnceAndThePickupEventIsRaisedOnce) {
  int raised = 0;
  const int id = BonusItem::RegisterForOnBonusItemPickup([&](BonusItemType) { ++raised; });
  BonusItem* coin = ItemAt(BonusItemType::Coin, 0.1f);
  coin->FixedUpdate(0.02f);
  // The coin is still within reach on the second tick; only its collected state keeps it from
  // paying again.
  coin->FixedUpdate(0.02f);
  // The callback holds a reference to a local variable and is registered with the class, not with
  // an item, so it must be removed before the test returns. The next coin then pays but raises no
  // event, giving two coins and one event.
  BonusItem::UnRegisterForOnBonusItemPickupEvent(id);
  ItemAt(BonusItemType::Coin, 0.1f)->FixedUpdate(0.02f);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(runner.coins, 2);
}

TEST_F(ItemsPickup, MagnetPullsCoinsAndKeepsPullingMagnetisedOnesInRange) {
  runner.magnet = true;
  BonusItem* coin = ItemAt(BonusItemType::Coin, 100.0f);
  coin->FixedUpdate(0.02f);
  EXPECT_LT(coin->position.x, 10.0f);
  EXPECT_TRUE(coin->IsMagnetized);
  // With the effect over, a coin already marked as magnetised keeps coming, so coins in flight do
  // not stop dead in the air.
  runner.magnet = false;
  const float x = coin->position.x;
  coin->FixedUpdate(0.02f);
  EXPECT_LT(coin->position.x, x);
  // 40 squared is 1600, more than the range of 1200, so even a magnetised coin stays where it is.
  coin->position.x = 40.0f;  // beyond the 1200 squared range
  coin->FixedUpdate(0.02f);
  EXPECT_FLOAT_EQ(coin->position.x, 40.0f);
  // Powerups are never pulled.
  runner.magnet = true;
  BonusItem* boost = ItemAt(BonusItemType::Boost, 100.0f);
  boost->FixedUpdate(0.02f);
  EXPECT_FLOAT_EQ(boost->position.x, 10.0f);
}

TEST_F(ItemsPickup, MagnetSkipsACoinAtZeroDistance) {
  runner.magnet = true;
  // The item sits exactly on the target, where the direction has zero length. Normalising it would
  // give NaN coordinates, and the coin could then not be collected.
  BonusItem* coin = ItemAt(BonusItemType::Coin, 0.0f);
  coin->FixedUpdate(0.02f);
  EXPECT_FALSE(std::isnan(coin->position.x));
  EXPECT_TRUE(coin->HasBeenCollected);
}

TEST_F(ItemsPickup, GemWithoutHudGoesBackToThePool) {
  BonusItem* gem = ItemAt(BonusItemType::Gem, 0.1f);
  // The bare pointer cannot show that the gem has gone back to the pool; the handle can, by
  // returning null once that life is over.
  const BonusItemHandle handle(gem);
  gem->FixedUpdate(0.02f);
  EXPECT_EQ(runner.gems, 1);
  EXPECT_FLOAT_EQ(runner.gemPenalty, 650.0f);
  EXPECT_EQ(handle.Get(), nullptr);
}

// Fixed points for both ends of the gem's flight, so the animation needs no real camera or screen
// layout.
struct TestHud : BonusItemHud {
  glm::vec3 GemFlightStart(const glm::vec3&) const override { return glm::vec3(0.5f, 0.5f, 1.0f); }
  glm::vec3 GemLabelPosition() const override { return glm::vec3(1.0f, 1.0f, 1.0f); }
};

TEST_F(ItemsPickup, GemFliesToTheHudAndADeathMidFlightParksItHidden) {
  TestHud hud;
  runner.hud = &hud;
  BonusItem* gem = ItemAt(BonusItemType::Gem, 0.1f);
  gem->FixedUpdate(0.02f);
  EXPECT_TRUE(gem->AnimatingPostCollection);
  // Long enough for the whole flight to finish, whereas the 0.5 s used for the second gem stops
  // partway.
  pool.Step(1.2f);
  EXPECT_FALSE(gem->AnimatingPostCollection);

  BonusItem* second = ItemAt(BonusItemType::Gem, 0.1f);
  second->FixedUpdate(0.02f);
  pool.Step(0.5f);
  runner.dead = true;
  // The item notices the death in its own tick, not in the pool's Step, so this call is what cuts
  // the flight short and resets scale and position.
  second->FixedUpdate(0.02f);
  EXPECT_FALSE(second->AnimatingPostCollection);
  EXPECT_FALSE(second->rendererOn);
  EXPECT_FLOAT_EQ(second->scale, 1.0f);
  EXPECT_EQ(second->position, glm::vec3(0.0f));
}

TEST_F(ItemsPickup, DeferredSpawnsWakeOnlyNearTheRunner) {
  // The second argument makes the spawn deferred: the item exists but stays inactive until the
  // runner comes near. With a range of 30, the one at 29 wakes and the one at 31 stays in the
  // queue.
  BonusItem* near = pool.Spawn(0, true);
  near->position = glm::vec3(0.0f, 0.0f, 29.0f);
  BonusItem* far = pool.Spawn(0, true);
  far->position = glm::vec3(0.0f, 0.0f, 31.0f);
  pool.ActivateDeferred(glm::vec3(0.0f), 30.0f);
  EXPECT_TRUE(near->active);
  EXPECT_FALSE(far->active);
  EXPECT_EQ(pool.DeferredCount(), 1);
}

TEST(ItemsCounts, PerTypeCountsIgnoreKindsOutsideTheTable) {
  // The table starts empty and is grown by Add. Kinds without a place in it are dropped, so a
  // stray value like 42 cannot write outside it.
  std::vector<int> counts;
  BonusItemCounts::Add(counts, BonusItemType::None);
  BonusItemCounts::Add(counts, static_cast<BonusItemType>(42));
  BonusItemCounts::Add(counts, BonusItemType::TornadoToken);
  EXPECT_EQ(BonusItemCounts::Get(counts, BonusItemType::TornadoToken), 1);
  EXPECT_EQ(BonusItemCounts::Get(counts, BonusItemType::None), 0);
  EXPECT_EQ(BonusItemCounts::PickupStatFor(BonusItemType::Boost), "PickupCollectedKestorsFavor");
  EXPECT_TRUE(BonusItemCounts::PickupStatFor(BonusItemType::Gem).empty());
}

}  // namespace
