// One whole loop as a player plays it in the window: a run, the save-me declined, the cards,
// the post-run pages, a purchase in the store and the next run from the hub. Every coin and
// gem the loop moves is accounted for, in memory and in the save file.
#include <gtest/gtest.h>

#include <string>

#include "engine/json.h"
#include "engine/player_prefs.h"
#include "objectives/run_fold_report.h"
#include "pickups/artifact_store.h"
#include "postrun/post_run_fixture.h"
#include "profile/game_profile.h"
#include "profile/player_stats.h"
#include "ui/gatcha_type.h"
#include "ui/store_cell_data.h"
#include "ui/ui_gatcha_view_controller_qix.h"
#include "ui/ui_idol_menu_view_controller_qix.h"
#include "ui/ui_inventory_view_controller_qix.h"
#include "ui/ui_paper_view_controller_qix.h"

namespace {

class EconomyLoopTest : public PostRunTest {
 protected:
  static PlayerStats& Player() { return GameProfile::SharedInstance()->Player(); }

  // What the cards' prizes add to the bank: coin prizes only.
  static int CoinPrizes(const UIGatchaViewControllerQix& cards) {
    int coins = 0;
    for (const GatchaCard& card : cards.cards) {
      if (card.isFlipped && card.data.type == GatchaType::COINS) coins += card.prizeAmount;
    }
    return coins;
  }

  // What the fold paid into the bank in coins and gems (rank and challenge rewards).
  static void RewardsPaid(const RunFoldReport& report, int& coins, int& gems) {
    coins = gems = 0;
    for (const auto* rows : {&report.slots, &report.weekly}) {
      for (const RunFoldRow& row : *rows) {
        for (const RunFoldReward& reward : row.rewards) {
          if (reward.type == RankRewardType::Coins) coins += reward.value;
          if (reward.type == RankRewardType::Gems) gems += reward.value;
        }
      }
    }
  }

  // The card's press, the key's flight, the opening and the lock after it.
  static void OpenCard(Game& g, int card) {
    ASSERT_TRUE(g.ui->Click("gatcha/" + UIGatchaViewControllerQix::CardPath(card)));
    g.Frames(66);
  }
};

TEST_F(EconomyLoopTest, RunCardsPagesStoreAndPlayAgainAccountForEveryCoinAndGem) {
  // A returning player: the hub's welcome gift, the cards' instructions and notice and the
  // store's hints were had.
  engine::PlayerPrefs::SetInt("FT", 1);
  engine::PlayerPrefs::SetInt("gatchaCounter", 1);
  engine::PlayerPrefs::SetInt("noCardsDisplayed", 1);
  engine::PlayerPrefs::SetString("menuTutorials", "0,1,2,3");
  auto g = Open(3);
  const ArtifactProtoData& artifact = *ArtifactStore::GetArtifactProtoData(0);
  const int artifactPrice = artifact.GetCost(1);
  Player().coinCount = 1000 + artifactPrice;
  Player().specialCurrencyCount = 2;
  Player().numberChanceTokens = 1;
  const int coins0 = Player().coinCount;
  const int gems0 = Player().specialCurrencyCount;

  // The run, until it ends, and its save-me declined: the run's coins are banked at once.
  g->Frames(240);
  g->Runner().GemCountTotal += 3;  // as if three gems lay on the way
  ASSERT_TRUE(g->DieAndReachOffer());
  const int runCoins = g->Runner().CoinCountTotal;
  const int runGems = g->Runner().GemCountTotal;
  ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/decline"));
  g->Frames(2);
  EXPECT_EQ(Player().coinCount, coins0 + runCoins);

  // The cards: one free, one for 200 coins; then on.
  UIGatchaViewControllerQix& cards = *g->session->Screens().gatchaVC;
  ASSERT_TRUE(cards.IsShowing());
  g->Frames(60);
  OpenCard(*g, 0);
  OpenCard(*g, 1);
  const int prizes = CoinPrizes(cards);
  EXPECT_EQ(Player().coinCount, coins0 + runCoins - 200 + prizes);
  EXPECT_EQ(Player().numberChanceTokens, 0);
  ASSERT_TRUE(g->ui->Click("gatcha/next"));
  ASSERT_TRUE(g->FramesUntil([&] { return g->Post().IsShowing(); }, 600));

  // The pages: the fold paid the rewards it reports, once, and banked the run's gems.
  ASSERT_TRUE(postrun::RunPagesToTheEnd(*g->session, *g->ui));
  const RunFoldReport* report = g->session->Screens().foldReport;
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(report->folded);
  int rewardCoins = 0;
  int rewardGems = 0;
  RewardsPaid(*report, rewardCoins, rewardGems);
  const int coinsAfterPages = coins0 + runCoins - 200 + prizes + rewardCoins;
  const int gemsAfterPages = gems0 + runGems + rewardGems;
  EXPECT_EQ(Player().coinCount, coinsAfterPages);
  EXPECT_EQ(Player().specialCurrencyCount, gemsAfterPages);
  EXPECT_GE(report->coins, runCoins) << "the run keeps its peak coin total, not lowered by the paid card";
  EXPECT_LE(report->coins, runCoins + prizes);

  // With coins to spend, the pages' one-time hint offers the modifiers: yes opens the store
  // there. The first modifier's first level is bought.
  UIManagerQix& screens = g->session->Screens();
  ASSERT_TRUE(g->ui->Click("confirm_dialog/yes"));
  g->Frames(2);
  ASSERT_EQ(screens.CurrentScreen(), screens.inventoryVC.get());
  EXPECT_EQ(screens.inventoryVC->Page(), UIInventoryViewControllerQix::kArtifactsPage);
  EXPECT_FALSE(g->Post().IsShowing());
  ASSERT_TRUE(g->ui->Click("inventory/artifacts/scroll/grid/" +
                           StoreCellData::CellName(artifact._sortPriority, artifact._title) + "/buy"));
  EXPECT_EQ(Player().coinCount, coinsAfterPages - artifactPrice);

  // Back to the hub and into the next run.
  screens.BackFromMenus();
  screens.BackFromMenus();
  g->Frames(30);
  ASSERT_TRUE(screens.idolMenuVC->IsShowing());
  screens.idolMenuVC->OnPlayClicked();
  ASSERT_TRUE(g->FramesUntil([&] { return g->Controller().gameState == GameState::IN_RUN; }, 600));
  EXPECT_EQ(g->Runner().CoinCountTotal, 0);
  EXPECT_EQ(Player().coinCount, coinsAfterPages - artifactPrice);
  EXPECT_EQ(Player().specialCurrencyCount, gemsAfterPages);

  // The save file holds the same balances, the token used and the modifier bought.
  const engine::Json saved = SavedPlayer();
  EXPECT_EQ(saved.value("coinCount", -1), coinsAfterPages - artifactPrice);
  EXPECT_EQ(saved.value("specialCurrencyCount", -1), gemsAfterPages);
  EXPECT_EQ(saved.value("numberChanceTokens", -1), 0);
  EXPECT_EQ(saved.value("lifetimePlays", -1), 1) << "the run was folded once";
}

}  // namespace
