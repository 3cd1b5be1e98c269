#include "cards_fixture.h"
#include "run/run_pickups.h"
#include "ui/ui_post_game_view_controller_qix.h"

namespace {

// Tokens picked up in the run lead the declined run through the cards: a free card, a paid
// one, Next, and the run's results; the save file holds what was won and paid.
TEST_F(CardsTest, TokensPickedUpInARunOpenTheCardsAndWhatTheyGiveIsSaved) {
  WritePrizes("COINS", 150);
  auto g = StartRun();
  UIManagerQix& screens = g->session->Screens();
  g->Frames(60);
  RunPickups* pickups = g->session->Driver().Pickups();
  ASSERT_NE(pickups, nullptr);
  pickups->ItemRunner.AddChanceToken();
  EXPECT_EQ(Player().numberChanceTokensThisRun, 1);
  Player().coinCount = 1000;
  EndRun(*g);
  ASSERT_TRUE(g->cards->IsShowing());
  EXPECT_FALSE(screens.IsInGameShowing()) << "the HUD steps aside for the cards";
  ASSERT_TRUE(g->cards->IsInstructionsShowing()) << "a new player is told what the cards are";
  ASSERT_TRUE(g->ui->Click("gatcha/instructions/ok"));
  g->Seconds(1.0f);
  const int bank = Player().coinCount;
  const int headStarts = HeadStarts();

  ASSERT_TRUE(g->Open(2));  // the first card ever: a head start
  ASSERT_TRUE(g->cards->IsNoMoreCardsShowing());
  g->Seconds(0.5f);
  ASSERT_TRUE(g->ui->Click("gatcha/no_more_cards/ok"));
  g->Seconds(0.5f);
  ASSERT_TRUE(g->Open(5));  // paid: 200 out, 150 in
  EXPECT_EQ(Player().coinCount, bank - 200 + 150);
  ASSERT_TRUE(g->ui->Click("gatcha/next"));
  g->Seconds(0.5f);
  EXPECT_TRUE(g->cards->IsShowing()) << "the other cards turn over first";
  EXPECT_EQ(g->ui->Text("gatcha/cards/card0/label"), "150");
  g->Seconds(3.0f);
  EXPECT_FALSE(g->cards->IsShowing());
  ASSERT_TRUE(screens.postGameVC && screens.postGameVC->IsShowing()) << "the post-run pages follow the cards";
  EXPECT_EQ(Player().coinCount, bank - 50) << "the revealed cards gave nothing";

  const engine::Json saved = SavedPlayer();
  EXPECT_EQ(saved.value("coinCount", -1), bank - 50);
  EXPECT_EQ(saved.value("numberChanceTokens", -1), 0);
  EXPECT_EQ(saved["consumablesPurchasedQuantity"][BonusButtons().HeadStartID], headStarts + 1);

  // The next run counts its own tokens.
  ASSERT_TRUE(postrun::PlayAgain(*g->session, *g->ui));
  g->Frames(2);
  EXPECT_EQ(Player().numberChanceTokensThisRun, 0);
}

// A run that ends without tokens goes straight to the results.
TEST_F(CardsTest, WithoutTokensTheCardsStayAway) {
  auto g = StartRun();
  g->Frames(60);
  Player().numberChanceTokens = 0;
  EndRun(*g);
  EXPECT_FALSE(g->cards->IsShowing());
}

// The tokens picked up in a run are counted from nothing at every run start (the tokens held
// stay), so the last run's pickups never hold back the next run's.
TEST_F(CardsTest, TheRunsTokenCountStartsAfreshEachRun) {
  PlayInvocation(Options(3, 300), [](game::GameSession& session) {
    session.Profile().Player().numberChanceTokensThisRun = 7;
    session.Profile().Player().numberChanceTokens = 1;
  });
  EXPECT_LT(Player().numberChanceTokensThisRun, 7);
  EXPECT_GE(Player().numberChanceTokens, 1);
}

}  // namespace
