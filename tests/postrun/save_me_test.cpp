#include "post_run_fixture.h"

#include "profile/game_profile.h"
#include "run/run_piece.h"
#include "ui/resurrect_menu.h"

namespace {

// The save-me pays from the banked gems first, then from the run's; a paid save-me doubles
// the price, a watched video is free and keeps it; too few gems take nothing.
TEST_F(PostRunTest, SaveMePaymentTable) {
  const struct {
    const char* name;
    int banked, runGems, price;
    bool video;
    bool resumed;
    int bankedAfter, runGemsAfter, priceAfter;
  } cases[] = {
      {"split over the bank and the run", 3, 5, 4, false, true, 0, 4, 8},
      {"the bank covers it", 6, 2, 4, false, true, 2, 2, 8},
      {"a watched video", 3, 5, 4, true, true, 3, 5, 4},
      {"too few gems: the notice, nothing taken", 1, 2, 4, false, false, 1, 2, 4},
  };
  auto g = Open();
  VideoAdverts adverts;
  g->session->Screens().UseAdverts(&adverts);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    g->Frames(60);
    Player().specialCurrencyCount = k.banked;
    g->Runner().GemCountTotal = k.runGems;
    g->Controller().ResurrectionCost = k.price;
    ASSERT_TRUE(g->DieAndReachOffer());
    EXPECT_EQ(g->ui->Text("hud/resurrect_menu/Button/resurrection_cost_label"), std::to_string(k.price));
    ASSERT_TRUE(g->ui->IsShown("hud/resurrect_menu/video_button")) << "a ready video is offered";
    ASSERT_TRUE(g->ui->Click(k.video ? "hud/resurrect_menu/video_button" : "hud/resurrect_menu/Button"));
    g->Frames(1);
    EXPECT_EQ(Player().specialCurrencyCount, k.bankedAfter);
    EXPECT_EQ(g->Runner().GemCountTotal, k.runGemsAfter);
    EXPECT_EQ(g->Controller().ResurrectionCost, k.priceAfter);
    EXPECT_EQ(g->Runner().IsDead, !k.resumed);
    if (k.resumed) {
      EXPECT_FALSE(g->session->Hud().IsResurrectMenuShowing());
      EXPECT_EQ(engine::PlayerPrefs::GetInt("CR", 0), 0) << "the video's reward is spent";
      ASSERT_TRUE(g->BackInTheRun());
    } else {
      EXPECT_TRUE(g->ui->IsShown("hud/resurrect_menu/not_enough_gems"));
      EXPECT_FALSE(g->ui->Click("hud/resurrect_menu/Button")) << "continue waits for the notice";
      ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/not_enough_gems/back"));
      EXPECT_TRUE(g->ui->Click("hud/resurrect_menu/Button")) << "closing the notice enables it again";
    }
  }
  EXPECT_EQ(adverts.shown, 1);
}

// A paid save-me with nowhere to put the runner gives back exactly what it took, keeps the
// price and ends the run as a decline does.
TEST_F(PostRunTest, ASaveMeWithoutASafeSpotRefundsAndEndsTheRun) {
  auto g = Open();
  g->Frames(60);
  Player().specialCurrencyCount = 3;
  g->Runner().GemCountTotal = 5;
  g->Controller().ResurrectionCost = 4;
  ASSERT_TRUE(g->DieAndReachOffer());
  RunPiece* last = g->Runner().OnTrackPiece;
  while (last != nullptr && last->NextTrackPiece() != nullptr) last = last->NextTrackPiece();
  g->Runner().OnTrackPiece = last;
  ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/Button"));
  EXPECT_EQ(g->Controller().ResurrectionCost, 4) << "the price is as it was";
  EXPECT_EQ(g->session->RunsFinished(), 1);
  EXPECT_TRUE(g->Post().IsShowing());
  const RunFoldReport& fold = g->session->Session().LastFold();
  ASSERT_TRUE(fold.folded);
  EXPECT_EQ(fold.gems, 5) << "the run's gems came back";
  EXPECT_EQ(Player().specialCurrencyCount, 3 + 5) << "the banked gems came back, and the run's were banked";
}

// A video reward counts only for the offer that asked for it, while it is open.
TEST_F(PostRunTest, AStaleVideoRewardNeverResurrects) {
  auto g = Open();
  VideoAdverts adverts;
  adverts.finishes = false;
  g->session->Screens().UseAdverts(&adverts);
  g->Frames(60);

  // Left over from before the offer: cleared as it opens.
  engine::PlayerPrefs::SetInt("CR", 1);
  ASSERT_TRUE(g->DieAndReachOffer());
  g->Frames(30);
  EXPECT_TRUE(g->Runner().IsDead);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("CR", 0), 0);

  // Written while the offer is open but no video was asked for: ignored.
  engine::PlayerPrefs::SetInt("CR", 1);
  g->Frames(30);
  EXPECT_TRUE(g->Runner().IsDead);
  EXPECT_TRUE(g->session->Hud().IsResurrectMenuShowing());

  // A video asked for but not watched to its end: the offer stays.
  engine::PlayerPrefs::SetInt("CR", 0);
  ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/video_button"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ContinueRewarded", 0), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("GoldRewarded", 1), 0);
  g->Frames(30);
  EXPECT_TRUE(g->session->Hud().IsResurrectMenuShowing());

  // It finishes only after the player declined: the next run does not inherit it.
  ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/decline"));
  engine::PlayerPrefs::SetInt("CR", 1);
  ASSERT_TRUE(postrun::PlayAgain(*g->session, *g->ui));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("CR", 0), 0) << "cleared at the run's start";
  g->Frames(60);
  ASSERT_TRUE(g->DieAndReachOffer());
  g->Frames(30);
  EXPECT_TRUE(g->Runner().IsDead);
}

// Without a ready video (a game without adverts) the offer has no video button.
TEST_F(PostRunTest, WithoutAReadyVideoTheButtonHides) {
  auto g = Open();
  g->Frames(30);
  ASSERT_TRUE(g->DieAndReachOffer());
  EXPECT_FALSE(g->ui->IsShown("hud/resurrect_menu/video_button"));
  EXPECT_TRUE(g->ui->IsShown("hud/resurrect_menu/Button"));
  EXPECT_TRUE(g->ui->IsShown("hud/resurrect_menu/decline"));
}

}  // namespace
