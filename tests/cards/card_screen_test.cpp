/*
 * Plays the card-flip screen through its own buttons after a finished run and checks the coins,
 * tokens, objective counts and saved data that result. OpenCards() prepares the profile, ends a
 * run and brings up the screen. Open() presses a card and waits until it has opened, while Press()
 * returns at once for tests that look at the time in between. Where the prize matters, the table
 * is written before the session starts, so that the drawn card is known.
 */
#include <limits>
#include <string>

#include "cards_fixture.h"
#include "engine/random.h"
#include "localisation/localization.h"
#include "profile/game_profile.h"

namespace {

TEST_F(CardsTest, PaidCardsCost200Then400Then800AndTheNextVisitStartsAt200Again) {
  // Empty prizes leave the price as the only thing that changes the coins.
  WritePrizes("EMPTY", 0);
  auto g = OpenCards({.tokens = 1, .bank = 5000});
  ASSERT_TRUE(g->cards->IsShowing());
  ASSERT_TRUE(g->Open(0));
  EXPECT_TRUE(g->cards->IsNextShowing()) << "the notice was seen before: the way on shows at once";
  EXPECT_EQ(g->ui->Text("gatcha/banner/label"), "Open another box for 200 coins");
  const int bank = Player().coinCount;
  int paid = 0;
  int card = 1;
  for (const int price : {200, 400, 800}) {
    ASSERT_TRUE(g->Open(card++)) << price;
    paid += price;
    EXPECT_EQ(Player().coinCount, bank - paid) << price;
  }
  // The price doubles with each paid card, so 800 is followed by 1600. The free card counts as
  // used, not as paid.
  EXPECT_EQ(g->cards->currentPrice, 1600);
  EXPECT_EQ(Stat(ObjectiveType::PaidDestinyCard), 3);
  EXPECT_EQ(Stat(ObjectiveType::UsedDestinyCard), 1);

  // A price that would overflow stays at the largest.
  Player().coinCount = std::numeric_limits<int>::max();
  // Doubling gives 3,000,000,000, more than the 2,147,483,647 an int can hold. The card itself is
  // still charged at the old price, which leaves 647,483,647.
  g->cards->currentPrice = 1500000000;
  ASSERT_TRUE(g->Open(4));
  EXPECT_EQ(g->cards->currentPrice, std::numeric_limits<int>::max());
  EXPECT_EQ(Player().coinCount, std::numeric_limits<int>::max() - 1500000000);
  // The sixth card open, the banner has nothing left to offer and slides away.
  Player().coinCount = std::numeric_limits<int>::max();
  // The price now equals the whole bank, and having exactly enough is enough.
  ASSERT_TRUE(g->Open(5));
  EXPECT_EQ(Player().coinCount, 0);
  EXPECT_FALSE(g->ui->IsShown("gatcha/banner"));

  // The next run's visit charges 200 again.
  ASSERT_TRUE(g->ui->Click("gatcha/next"));
  g->Seconds(3.0f);
  ASSERT_FALSE(g->cards->IsShowing());
  ASSERT_TRUE(postrun::PlayAgain(*g->session, *g->ui));
  g->Frames(60);
  Player().numberChanceTokens = 1;
  Player().coinCount = 1000;
  EndRun(*g);
  ASSERT_TRUE(g->cards->IsShowing());
  g->Seconds(1.0f);
  ASSERT_TRUE(g->Open(0));
  EXPECT_EQ(g->cards->currentPrice, 200);
  // Read only now because declining the save-me adds the run's coins to the 1000 set above.
  const int before = Player().coinCount;
  ASSERT_TRUE(g->Open(1));
  EXPECT_EQ(Player().coinCount, before - 200);
}

TEST_F(CardsTest, ASecondPressWhileTheKeyFliesChargesNothingMore) {
  WritePrizes("EMPTY", 0);
  auto g = OpenCards({.tokens = 1, .bank = 500});
  ASSERT_TRUE(g->Open(0));
  const int bank = Player().coinCount;
  ASSERT_GE(bank, 200);
  // Set by hand after the free card, so the first paid card leaves 100, too little for the next
  // price of 400.
  Player().coinCount = 300;  // one paid card and a hundred over

  ASSERT_TRUE(g->Press(1));
  EXPECT_EQ(Player().coinCount, 100) << "charged at the press";
  g->Seconds(0.1f);
  g->cards->CanSwitchCard();  // even with the lock gone, the key still in flight
  // Press() reports that the click landed, not that a card was bought, so it is true here although
  // nothing is charged.
  EXPECT_TRUE(g->Press(1));
  EXPECT_TRUE(g->Press(2));
  g->Seconds(1.2f);
  EXPECT_EQ(Player().coinCount, 100);
  EXPECT_TRUE(g->cards->cards[1].isFlipped);
  EXPECT_FALSE(g->cards->cards[2].isFlipped) << "400 coins are not there";
  EXPECT_EQ(Stat(ObjectiveType::PaidDestinyCard), 1);
}

TEST_F(CardsTest, TheFirstCardEverHoldsOneHeadStartWhateverWasDrawnAndIsSavedAtOnce) {
  WritePrizes("COINS", 500);
  auto g = OpenCards({.tokens = 1, .bank = 1000, .openedBefore = false, .noticeSeen = true});
  ASSERT_TRUE(g->cards->IsInstructionsShowing());
  EXPECT_FALSE(g->Press(0)) << "the cards are dealt once the instructions have gone";
  ASSERT_TRUE(g->ui->Click("gatcha/instructions/ok"));
  // OpenCards() does not wait for the deal when the instructions come first, so the test waits for
  // it here.
  g->Seconds(1.0f);
  const int bank = Player().coinCount;
  const int headStarts = HeadStarts();
  ASSERT_TRUE(g->Open(3));
  EXPECT_EQ(HeadStarts(), headStarts + 1);
  EXPECT_EQ(Player().coinCount, bank) << "no coins: the head start replaced them";
  EXPECT_EQ(g->ui->Text("gatcha/cards/card3/label"), "Head Start");

  // On disk before the screen is left.
  EXPECT_NE(ReadText(folder_ / "prefs.json").find("gatchaCounter"), std::string::npos);
  const engine::Json saved = SavedPlayer();
  ASSERT_TRUE(saved.contains("consumablesPurchasedQuantity"));
  EXPECT_EQ(saved["consumablesPurchasedQuantity"][BonusButtons().HeadStartID], headStarts + 1);

  // Later cards hold what was drawn.
  ASSERT_TRUE(g->Open(4));
  // The only token went on the first card, so this one costs 200 and pays out 500.
  EXPECT_EQ(Player().coinCount, bank - 200 + 500);
  EXPECT_EQ(SavedPlayer().value("coinCount", -1), bank - 200 + 500) << "every card is saved as it opens";
}

TEST_F(CardsTest, FiveTokensShowTwoKeysAndOnlyTwoAreUsed) {
  WritePrizes("EMPTY", 0);
  // The visit takes at most two tokens; the other three stay in the profile, as the count at the
  // end shows.
  auto g = OpenCards({.tokens = 5, .bank = 0});
  EXPECT_TRUE(g->ui->IsShown("gatcha/keys/key0"));
  EXPECT_TRUE(g->ui->IsShown("gatcha/keys/key1"));
  EXPECT_FALSE(g->ui->IsShown("gatcha/keys/key2"));
  EXPECT_EQ(g->ui->Text("gatcha/banner/label"), "You have 2 destiny cards: tap a box!");
  ASSERT_TRUE(g->Open(0));
  EXPECT_EQ(g->ui->Text("gatcha/banner/label"), "You have 1 destiny card: tap a box!");
  ASSERT_TRUE(g->Open(1));
  // The click lands, so the result is true; only isFlipped tells that the card stayed closed.
  EXPECT_TRUE(g->Open(2));
  EXPECT_FALSE(g->cards->cards[2].isFlipped) << "no free card left and no coins";
  EXPECT_EQ(Player().numberChanceTokens, 3);
  EXPECT_EQ(Stat(ObjectiveType::UsedDestinyCard), 2);
}

TEST_F(CardsTest, PayingForACardKeepsTheRunsPeakCoinTotal) {
  WritePrizes("COINS", 50);
  // OpenCards() puts 1000 - 300 = 700 in the bank, and the decline adds the run's 300 to reach the
  // 1000 asked for.
  auto g = OpenCards({.tokens = 1, .bank = 1000, .runCoins = 300});
  ASSERT_TRUE(g->Open(0));
  EXPECT_EQ(g->Runner().CoinCountTotal, 350) << "a free card's coins count for the run";
  const int bank = Player().coinCount;
  ASSERT_TRUE(g->Open(1));
  EXPECT_EQ(Player().coinCount, bank - 200 + 50);
  // The payment comes off the run's total too: 350 - 200 + 50 = 200. Leaving the screen puts the
  // peak of 350 back.
  EXPECT_EQ(g->Runner().CoinCountTotal, 200) << "lowered while the screen shows";
  ASSERT_TRUE(g->ui->Click("gatcha/next"));
  g->Seconds(3.0f);
  EXPECT_FALSE(g->cards->IsShowing());
  EXPECT_EQ(g->Runner().CoinCountTotal, 350) << "the run keeps its highest total";
}

// The last free card wins a prize on a device that never showed the notice: the notice
// still comes, and with it the way on.
TEST_F(CardsTest, TheNoMoreCardsNoticeFollowsAPrizeSoTheScreenCanBeLeft) {
  WritePrizes("COINS", 100);
  auto g = OpenCards({.tokens = 1, .bank = 0, .noticeSeen = false});
  EXPECT_FALSE(g->cards->IsNextShowing());
  ASSERT_TRUE(g->Open(0));
  ASSERT_TRUE(g->cards->IsNoMoreCardsShowing());
  // Next is held back until the notice is dismissed, and the preference is already set while the
  // notice is up.
  EXPECT_FALSE(g->cards->IsNextShowing());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("noCardsDisplayed", 0), 1);
  EXPECT_TRUE(g->ui->PressBack()) << "the back key dismisses the notice";
  g->Seconds(0.5f);
  EXPECT_FALSE(g->cards->IsNoMoreCardsShowing());
  ASSERT_TRUE(g->cards->IsNextShowing());
  ASSERT_TRUE(g->ui->Click("gatcha/next"));
  g->Seconds(3.0f);
  EXPECT_FALSE(g->cards->IsShowing());
}

// The cards draw from the screen's own source: the game's source is where the visit found
// it, so the runs after a visit are the runs they would have been.
TEST_F(CardsTest, AVisitDrawsNothingFromTheGamesRandomSource) {
  // The visit is set up by hand because the random source has to be copied between the save-me
  // menu and the decline, a point that lies inside EndRun().
  engine::PlayerPrefs::SetInt("gatchaCounter", 1);
  engine::PlayerPrefs::SetInt("noCardsDisplayed", 1);
  auto g = StartRun();
  g->Frames(60);
  Player().numberChanceTokens = 2;
  Player().coinCount = 2000;
  g->Runner().Kill(DeathTypes::Fall, 0.0f);
  for (int i = 0; i < 600 && !g->session->Hud().IsResurrectMenuShowing(); ++i) g->Frames(1);
  // A copy by value, so later draws from the shared source do not move it.
  const engine::GameRandom before = engine::GameRandom::Shared();
  ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/decline"));
  ASSERT_TRUE(g->cards->IsShowing());
  // The interface alone from here: the world does not step.
  g->ui->AdvanceFor(1.0f);
  for (const int card : {0, 1, 2}) {
    ASSERT_TRUE(g->Press(card));
    g->ui->AdvanceFor(1.2f);
  }
  // Two free cards and one paid: without this check, a visit that opened nothing would also leave
  // the source untouched.
  ASSERT_EQ(g->cards->totalCardsFlipped, 3);
  engine::GameRandom expected = before;
  // Both sources advance together, so four equal draws in a row show that they stood at the same
  // place.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(engine::GameRandom::Shared().NextUInt(), expected.NextUInt());
}

}  // namespace
