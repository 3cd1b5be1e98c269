#include <algorithm>
#include <string>

#include "binding_fixture.h"
#include "engine/player_prefs.h"
#include "objectives/objective_level_manager.h"
#include "objectives/objective_types.h"
#include "objectives/objectives_data_updater.h"
#include "objectives/objectives_manager.h"
#include "objectives/player_objectives.h"
#include "pickups/bonus_buttons.h"
#include "pickups/pickup_inventory.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_piece.h"

namespace {

engine::Json Objective(int id, const char* category, const char* stat, int target) {
  return {{"Title", "Obj_" + std::to_string(id)},
          {"PID", id},
          {"Category", category},
          {"Difficulty", "Difficulty1"},
          {"conditions", engine::Json::array({{{"T", stat}, {"TT", "PerRun"}, {"SV", target}}})}};
}

int Count(int consumableId) {
  return PickupInventory::GetConsumableCount(GameProfile::SharedInstance()->Player(), consumableId);
}

// The run's world with the session bound, as headless play builds it.
class BoundRun {
 public:
  BoundRun(game::GameSession& session, const game::GameOptions& options) : driver(options) {
    driver.AttachSession(&session);
    driver.Start();
  }
  GameController& controller() { return *driver.Controller(); }
  GamePlayer& runner() { return *driver.Player(); }
  game::HeadlessDriver driver;
};

// The post-run pages fold a run into the profile once, however often they open: the decline
// alone, and a paid save-me that finds no safe spot (which opens them) followed by the decline.
TEST_F(BindingTest, APostRunThatOpensTwiceFoldsTheRunOnce) {
  const struct {
    const char* name;
    bool paysSaveMeWithNoSafeSpot;
  } cases[] = {{"decline", false}, {"paid save-me without a safe spot, then decline", true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EndProcess();
    std::filesystem::remove(folder_ / "stats.sav");
    std::filesystem::remove(folder_ / "android_settings.qix");
    WriteCatalogue("Objectives", engine::Json::array({
                                     Objective(1, "Distance", "Distance", 10),
                                     Objective(2, "Score", "Score", 10),
                                     Objective(3, "Coin", "DistanceWithoutCoins", 10),
                                     Objective(4, "Skill", "Distance", 20),
                                     Objective(5, "Obstacles", "Distance", 30),
                                     Objective(6, "Discovery", "Distance", 40),
                                 }));
    game::GameSession session;
    session.StartUp();
    PlayerStats& player = session.Profile().Player();
    player.specialCurrencyCount = 5;
    const int coinsBefore = player.coinCount;
    BoundRun run(session, Options(3, 4000));
    int offers = 0, postRuns = 0;
    auto pages = std::move(run.controller().onPostRunOpened);
    run.controller().onPostRunOpened = [&, pages = std::move(pages)] {
      postRuns += 1;
      if (pages) pages();
    };
    run.controller().onSaveMeOffered = [&] {
      offers += 1;
      if (k.paysSaveMeWithNoSafeSpot) {
        ASSERT_TRUE(session.PayForSaveMe().paid);
        // The runner stands on the last piece laid: there is nowhere ahead to put it.
        RunPiece* last = run.runner().OnTrackPiece;
        while (last != nullptr && last->NextTrackPiece() != nullptr) last = last->NextTrackPiece();
        run.runner().OnTrackPiece = last;
        EXPECT_FALSE(run.controller().ResurrectAfterPayment());
      }
      run.controller().DeclineSaveMe();
    };
    const game::HeadlessReport report = run.driver.PlayOn(4000);
    ASSERT_EQ(offers, 1);
    EXPECT_EQ(postRuns, k.paysSaveMeWithNoSafeSpot ? 2 : 1);
    EXPECT_EQ(player.lifetimePlays, 1);
    EXPECT_EQ(player.lifetimeDistance, static_cast<int>(report.distance));
    // The run's coins and the first level's 250 are banked once; three slots completed once.
    EXPECT_EQ(player.coinCount, coinsBefore + report.coins + 250);
    EXPECT_EQ(player.objectivesEarned.size(), 3u);
    EXPECT_EQ(player.GetCurrentRank(), 2);
    // The save-me's gem was paid once; the run's gems are banked once.
    EXPECT_EQ(player.specialCurrencyCount, (k.paysSaveMeWithNoSafeSpot ? 4 : 5) + report.gems);
    session.Quit();
  }
}

// A save-me takes exactly its price: from the banked gems first, the rest from the run's.
TEST_F(BindingTest, ASaveMeTakesExactlyItsPriceFromTheBankThenTheRun) {
  const struct {
    int banked, runGems, price;
    bool paid;
    int bankedAfter, runGemsAfter;
  } cases[] = {
      {5, 3, 2, true, 3, 3},   // the bank covers it
      {2, 3, 2, true, 0, 3},   // the bank exactly
      {1, 3, 3, true, 0, 1},   // split: one from the bank, two from the run
      {0, 3, 3, true, 0, 0},   // all from the run
      {2, 1, 4, false, 2, 1},  // too few together: declined, nothing taken
  };
  game::GameSession session;
  session.StartUp();
  BoundRun run(session, Options(3));
  PlayerStats& player = session.Profile().Player();
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.banked << " banked, " << k.runGems << " in the run, price " << k.price);
    player.specialCurrencyCount = k.banked;
    run.runner().GemCountTotal = k.runGems;
    run.controller().ResurrectionCost = k.price;
    ASSERT_EQ(session.Profile().GetResurrectionCost(), k.price);
    EXPECT_EQ(session.PayForSaveMe().paid, k.paid);
    EXPECT_EQ(player.specialCurrencyCount, k.bankedAfter);
    EXPECT_EQ(run.runner().GemCountTotal, k.runGemsAfter);
    EXPECT_EQ(k.banked + k.runGems - player.specialCurrencyCount - run.runner().GemCountTotal, k.paid ? k.price : 0);
  }
  session.Quit();
}

// A level whose reward is a consumable gives the one the bar offers for that kind.
TEST_F(BindingTest, ConsumableLevelRewardsGiveTheConsumableTheBarOffers) {
  int headStarts = 0;
  {
    game::GameSession session;
    session.StartUp();
    BoundRun run(session, Options(3));
    const BonusButtons& bar = *BonusButtons::main();
    const struct {
      int level;
      RankRewardType kind;
      int consumableId;
    } cases[] = {
        {3, RankRewardType::HeadStartConsumables, bar.HeadStartID},
        {6, RankRewardType::NoStumbleConsumables, bar.StumbleProofID},
        {7, RankRewardType::ThirdEyeConsumables, bar.ThirdEyeID},
        {9, RankRewardType::ExtraMultiplierConsumables, bar.BonusMultiplierID},
        {11, RankRewardType::MegaHeadStartConsumables, bar.BigHeadStartID},
    };
    for (const auto& k : cases) {
      SCOPED_TRACE(k.level);
      ASSERT_EQ(ObjectiveLevelManager::GetRankRewardTypeForLevel(k.level), k.kind);
      std::vector<int> before;
      for (int id = 0; id < 10; ++id) before.push_back(Count(id));
      PlayerObjectives::GrantLevelReward(k.level);
      for (int id = 0; id < 10; ++id) {
        EXPECT_EQ(Count(id) - before[static_cast<std::size_t>(id)], id == k.consumableId ? 1 : 0)
            << "consumable " << id;
      }
    }
    headStarts = Count(bar.HeadStartID);
    EXPECT_EQ(headStarts, 1);
    session.Quit();
  }
  // The reward is in the save.
  EndProcess();
  game::GameSession again;
  again.StartUp(game::GameSession::Mode::Inspect);
  EXPECT_EQ(Count(BonusButtons().HeadStartID), headStarts);
  again.Quit();
}

// The daily "mega head start" reward is the mega head start, not the bonus multiplier that
// sits at the old fixed slot.
TEST_F(BindingTest, TheDailyMegaHeadStartRewardIsTheMegaHeadStart) {
  engine::PlayerPrefs::SetInt("activity_item", 3);
  game::GameSession session;
  session.StartUp();
  ASSERT_EQ(ObjectivesManager::ActivityObjectives().size(), 1u);
  const ObjectiveRef daily = ObjectivesManager::ActivityObjectives()[0];
  ASSERT_EQ(daily->_rewardType, RankRewardType::MegaHeadStartConsumables);
  const BonusButtons authored;
  PlayerStats& player = session.Profile().Player();
  player.objectivesUnclaimed.push_back(daily->_id);
  PlayerObjectives::ClaimReward(daily->_id, ObjectiveRewardSource::Activity);
  EXPECT_EQ(Count(authored.BigHeadStartID), daily->_rewardValue);
  EXPECT_EQ(Count(authored.BonusMultiplierID), 0);
  EXPECT_TRUE(player.objectivesUnclaimed.empty());
  session.Quit();
}

// Buying a level of each modifier on the bar reports the level held before, the luck
// artifact (which raises the gem chance) among them.
TEST_F(BindingTest, BuyingAModifierLevelReportsItsLevel) {
  game::GameSession session;
  session.StartUp();
  const BonusButtons authored;
  const struct {
    int artifactId;
    ObjectiveType stat;
  } cases[] = {
      {authored.DoubleCoinsID, ObjectiveType::ModifierLevelDoubleCoins},
      {authored.DiscountID, ObjectiveType::ModifierLevelBargainHunter},
      {authored.PowerDurationID, ObjectiveType::ModifierLevelMagician},
      {authored.CoinMeterSpeedID, ObjectiveType::ModifierLevelEnchanter},
      {authored.LuckID, ObjectiveType::ModifierLevelLuck},
  };
  PlayerStats& player = session.Profile().Player();
  player.coinCount = 1000000;
  for (const auto& k : cases) {
    SCOPED_TRACE(EnumName(k.stat));
    PickupInventory::PurchaseArtifact(player, k.artifactId);
    PickupInventory::PurchaseArtifact(player, k.artifactId);
    ASSERT_EQ(player.GetArtifactLevel(k.artifactId), 2);
    EXPECT_EQ(ObjectivesDataUpdater::GetGenericStat(k.stat), 1);
  }
  session.Quit();
}

}  // namespace
