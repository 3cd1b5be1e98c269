#include <gtest/gtest.h>

#include "adverts_fixture.h"
#include "profile/game_profile.h"
#include "profile/player_stats.h"
#include "ui/ui_confirm_dialog_qix.h"
#include "ui/ui_gatcha_view_controller_qix.h"
#include "ui/ui_inventory_view_controller_qix.h"
#include "ui/ui_main_menu_view_controller_qix.h"
#include "ui/ui_post_game_view_controller_qix.h"
#include "ui/ui_stat_view_controller_qix.h"

namespace {

// Which network's interstitial a main-menu button brings: A's when loaded; otherwise A is
// asked for a new one and B's "video" shows when ready; otherwise nothing.
TEST_F(AdvertsTest, AMenuButtonShowsNetworkAsInterstitialElseBsVideo) {
  struct Case {
    const char* name;
    bool aFills, bFills;
    const char* shown;  // the overlay's title, or nullptr for none
    bool aAskedAgain;
  } cases[] = {
      {"both ready: A first", true, true, "Advert from network A", false},
      {"only B ready", false, true, "Advert from network B", true},
      {"only A ready", true, false, "Advert from network A", false},
      {"neither ready: nothing", false, false, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoFill("A", !c.aFills);
    NoFill("B", !c.bFills);
    auto g = OpenOnHub();
    g->Screens().ShowMainMenu();
    ASSERT_TRUE(g->ui->Click("main_menu/StatsButton"));
    EXPECT_EQ(g->ui->IsShown("advert_overlay"), c.shown != nullptr);
    if (c.shown != nullptr) EXPECT_EQ(g->OverlayTitle(), c.shown);
    EXPECT_EQ(g->Ads().NetworkA().IsLoading(AdsCaller::kInterstitial), c.aAskedAgain);
    EXPECT_TRUE(g->Screens().statsVC->IsShowing()) << "the button did its own work first";
  }
}

// The overlay's countdown runs on real time; the close button comes at its end, and until
// the overlay closes the screens below take no press.
TEST_F(AdvertsTest, AnInterstitialCountsDownThenCloses) {
  auto g = OpenOnHub();
  g->Screens().ShowMainMenu();
  ASSERT_TRUE(g->ui->Click("main_menu/UpgradesButton"));
  ASSERT_TRUE(g->ui->IsShown("advert_overlay"));
  EXPECT_EQ(g->ui->Text("advert_overlay/countdown"), "You can close this in 2 s");
  EXPECT_FALSE(g->ui->IsShown("advert_overlay/close"));
  EXPECT_FALSE(g->ui->Click("paper/back")) << "the advert holds the pointer";
  EXPECT_TRUE(g->ui->PressBack()) << "and the back key";
  EXPECT_TRUE(g->ui->IsShown("advert_overlay"));
  EXPECT_TRUE(g->Screens().inventoryVC->IsShowing());
  g->Seconds(1.2f);
  EXPECT_EQ(g->ui->Text("advert_overlay/countdown"), "You can close this in 1 s");
  EXPECT_FALSE(g->ui->Click("advert_overlay/close"));
  g->Seconds(1.0f);
  EXPECT_EQ(g->ui->Text("advert_overlay/countdown"), "Thanks for watching");
  ASSERT_TRUE(g->ui->PressBack());
  EXPECT_FALSE(g->ui->IsShown("advert_overlay")) << "once over, the back key closes it";
  EXPECT_TRUE(g->Screens().inventoryVC->IsShowing());
  EXPECT_TRUE(g->ui->Click("paper/back"));
}

// However many moments ask, one interstitial shows between two reloads of the interstitial
// timer (first at 5 s, then every 20 s); after the reload the next moment may show one.
TEST_F(AdvertsTest, AtMostOneInterstitialBetweenTwoReloads) {
  Settings::SetFloat("adverts-A-interstitial-seconds", 0.2f);
  Settings::SetFloat("adverts-B-interstitial-seconds", 0.2f);
  auto g = OpenOnHub();  // 1.2 s in
  AdsCaller& ads = g->Ads();
  UIManagerQix& m = g->Screens();
  const auto pressAndClose = [&](const char* button) {
    m.ShowMainMenu();
    EXPECT_TRUE(g->ui->Click(std::string("main_menu/") + button)) << button;
    g->Seconds(0.3f);
    if (g->ui->IsShown("advert_overlay")) EXPECT_TRUE(g->ui->Click("advert_overlay/close"));
  };
  for (const char* button : {"StatsButton", "SettingsButton", "StatsButton"}) pressAndClose(button);
  EXPECT_EQ(ads.InterstitialsShown(), 1) << "B's ready video waited for the reload";
  EXPECT_TRUE(ads.NetworkB().IsLoaded(AdsCaller::kVideo));
  g->Seconds(5.0f - 2.1f);  // past the first reload at 5 s
  pressAndClose("StatsButton");
  EXPECT_EQ(ads.InterstitialsShown(), 2);
  pressAndClose("SettingsButton");
  EXPECT_EQ(ads.InterstitialsShown(), 2);
  g->Seconds(20.0f);
  pressAndClose("StatsButton");
  EXPECT_EQ(ads.InterstitialsShown(), 3);
}

// Every moment of the screens the adverts answer, through the screens themselves.
TEST_F(AdvertsTest, ThePauseButtonTakesTheBannerAwayForGoodAndOffersAnInterstitial) {
  auto g = OpenInRun();
  EXPECT_TRUE(g->ui->IsShown("advert_banner"));
  EXPECT_EQ(g->ui->Text("advert_banner/label"), "Advert from network A");
  EXPECT_TRUE(g->ui->Click("hud/pause_button")) << "the banner takes no presses";
  EXPECT_FALSE(g->ui->IsShown("advert_banner"));
  EXPECT_TRUE(g->ui->IsShown("advert_overlay"));
  EXPECT_TRUE(g->Ads().Banner().IsRemoved());
  g->Seconds(2.1f);
  ASSERT_TRUE(g->ui->Click("advert_overlay/close"));
  ASSERT_TRUE(g->ui->Click("hud/pause_panel/unpause"));
  EXPECT_TRUE(g->Ads().LargeBanner().IsRemoved());
  g->Seconds(30.0f);
  EXPECT_FALSE(g->ui->IsShown("advert_banner")) << "a removed banner stays away";
}

TEST_F(AdvertsTest, TheHomeButtonOffersAnInterstitialAndTheYesTakesTheLargeBannerAway) {
  auto g = OpenInRun();
  ASSERT_TRUE(g->ui->Click("hud/pause_button"));
  g->Seconds(2.1f);
  ASSERT_TRUE(g->ui->Click("advert_overlay/close"));
  g->Seconds(3.0f);  // past the interstitial timer's reload at 5 s
  ASSERT_TRUE(g->ui->Click("hud/pause_panel/home"));
  EXPECT_TRUE(g->ui->IsShown("advert_overlay"));
  EXPECT_TRUE(g->Screens().confirmDialog->IsOpen()) << "the question waits under the advert";
  EXPECT_FALSE(g->ui->Click("confirm_dialog/yes"));
  g->Seconds(2.1f);
  ASSERT_TRUE(g->ui->Click("advert_overlay/close"));
  ASSERT_TRUE(g->ui->Click("confirm_dialog/yes"));
  EXPECT_TRUE(g->Ads().LargeBanner().IsRemoved());
  EXPECT_TRUE(g->Screens().mainVC->IsShowing());
  EXPECT_EQ(g->Ads().InterstitialsShown(), 2);
}

// The end of a run offers an interstitial where the player lands: the card-flip screen with
// chance tokens in hand, else the post-run screen, whose opening also takes the banner away.
TEST_F(AdvertsTest, TheEndOfARunOffersAnInterstitial) {
  struct Case {
    const char* name;
    int chanceTokens;
    bool cards;
    bool bannerRemoved;
  } cases[] = {
      {"the post-run screen", 0, false, true},
      {"the card-flip screen", 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = OpenInRun();
    GameProfile::SharedInstance()->Player().numberChanceTokens = c.chanceTokens;
    ASSERT_TRUE(g->DieAndReachOffer());
    ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/decline"));
    ASSERT_TRUE(g->FramesUntil([&] { return g->Screens().postGameVC->IsShowing() || g->Screens().gatchaVC->IsShowing(); }));
    EXPECT_EQ(g->Screens().gatchaVC->IsShowing(), c.cards);
    EXPECT_TRUE(g->ui->IsShown("advert_overlay"));
    EXPECT_EQ(g->Ads().Banner().IsRemoved(), c.bannerRemoved);
    EXPECT_EQ(g->Ads().InterstitialsShown(), 1);
  }
}

}  // namespace
