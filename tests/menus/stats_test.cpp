/*
 * Plays one run to its end, opens the statistics screen and compares its labels with the profile,
 * then checks the way out by the back button. The run has to be finished before the screen
 * appears, since that is what folds it into the profile. A later change to the profile reaches the
 * labels through Refresh.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text_format.h"
#include "localisation/localization.h"
#include "menus_fixture.h"
#include "objectives/objective_types.h"
#include "objectives/objectives_data_updater.h"
#include "profile/game_profile.h"

namespace {

using StatsTest = MenusTest;

TEST_F(StatsTest, ShowsTheProfileAfterAPlayedRun) {
  auto g = Open();
  g->Frames(240);
  // Read while the run goes on, and FinishRun plays further frames, so this is a lower bound;
  // hence the comparison with "at least" below.
  const int coinsPicked = g->Runner().CoinCountTotal;
  FinishRun(*g);
  g->stats->appear();

  const PlayerStats& player = Player();
  ASSERT_EQ(player.lifetimePlays, 1);
  ASSERT_GT(player.lifetimeDistance, 0);
  struct Row {
    const char* label;
    int value;
  };
  // The paths are relative to "stats/". The number of games is a literal 1 because the profile was
  // just checked to hold a single play.
  const Row rows[] = {
      {"single_run/LabelHighScore#", player.bestScore},
      {"single_run/LabelRun#", player.bestDistanceScore},
      {"single_run/LabelMostCoins#", player.bestCoinScore},
      {"single_run/LabelMostGems#", player.bestSpecialCurrencyScore},
      {"lifetime/LabelGames#", 1},
      {"lifetime/LabelDistance#", player.lifetimeDistance},
      {"lifetime/LabelTotalCoins#", ObjectivesDataUpdater::GetStatForLifetimeObjectiveType(ObjectiveType::CollectCoins, -1)},
      {"lifetime/LabelTotalGems#", player.lifetimeSpecialCurrency},
  };
  for (const Row& row : rows) EXPECT_EQ(g->ui->Text(std::string("stats/") + row.label), engine::ToText(row.value)) << row.label;
  EXPECT_GT(player.bestScore, 0);
  // The lifetime coins are the ones the runner picked up, counted as the objectives count them.
  EXPECT_GE(ObjectivesDataUpdater::GetStatForLifetimeObjectiveType(ObjectiveType::CollectCoins, -1), coinsPicked);

  GameProfile& profile = *GameProfile::SharedInstance();
  profile.ChallengeScoreMultiplier = 2;
  g->stats->Refresh();
  // The two multipliers are added: 2 and a permanent 1 would read "3x".
  EXPECT_EQ(g->ui->Text("stats/multiplier/value"),
            engine::ToText(2 + profile.GetPermanentScoreMultiplier()) + "x");
  EXPECT_EQ(g->ui->Text("stats/title"), Localization::SharedInstance().Get("Ttl_Stats"));
  EXPECT_EQ(g->ui->Text("stats/lifetime/CaptionTotalCoins#"), Localization::SharedInstance().Get("Lbl_StatTotalCoins"));
  EXPECT_NE(Localization::SharedInstance().Get("Lbl_StatTotalCoins"), "Lbl_StatTotalCoins") << "captions have words";
}

TEST_F(StatsTest, TheBackButtonLeavesForTheMainMenu) {
  auto g = Open();
  g->stats->appear();
  ASSERT_TRUE(g->ui->Click("stats/back_button"));
  EXPECT_FALSE(g->stats->IsShowing());
}

}  // namespace
