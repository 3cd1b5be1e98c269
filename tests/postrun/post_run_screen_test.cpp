/*
 * Plays the post-run screen by widget path, from a declined save-me through the objectives and
 * statistics pages to the ways out: the next run, the menus or the store. The pages run on stepped
 * frames, so the tests wait for a page or for the bottom panel before they click on. The
 * controller's TimeScale is shared with the game itself: the speed-up button raises it, and the
 * tests require it back at 1 when the pages end or the screen is left.
 */
#include "post_run_fixture.h"

#include "engine/ui/ui_root.h"
#include "localisation/localization.h"
#include "screens/scripted_content.h"
#include "ui/ui_download_dialog_qix.h"
#include "profile/game_profile.h"
#include "ui/stats_root.h"
#include "ui/ui_inventory_view_controller_qix.h"
#include "ui/ui_main_menu_view_controller_qix.h"

namespace {

// A declined run goes to the post-run screen: the objectives page, then the statistics page
// at ten times the pace, its figures, the bottom panel, a profile saved once, and the next run.
TEST_F(PostRunTest, ADeclinedRunPlaysThePagesAndPlaysAgain) {
  auto g = Open();
  g->Frames(300);
  // Read before the decline, because the fold may replace the best with this run's distance.
  const int bestDistance = Player().bestDistanceScore;
  ASSERT_TRUE(g->DieAndReachOffer());
  // The cast drops the fraction, as the page shows whole metres.
  const int distance = static_cast<int>(g->Controller().DistanceTraveled);
  const int score = g->Runner().Score;
  const int coins = g->Runner().CoinCountTotal;
  // Taken before the click that banks the run's coins, so the balance afterwards must be this plus
  // coins.
  const int banked = Player().coinCount;
  ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/decline"));

  UIPostGameViewControllerQix& post = g->Post();
  ASSERT_TRUE(post.IsShowing());
  EXPECT_FALSE(g->session->Screens().IsInGameShowing());
  EXPECT_EQ(post.CurrentPage(), UIPostGameViewControllerQix::PageId::Objectives) << "no weekly challenge this run";
  EXPECT_TRUE(g->ui->IsShown("post_game/objectives_page/slots/slot_0"));
  EXPECT_EQ(Player().lifetimePlays, 1) << "folded once, as the screen opened";
  EXPECT_EQ(Player().coinCount, banked + coins);

  ASSERT_TRUE(g->ui->Click("post_game/speed_up_button"));
  EXPECT_EQ(g->Controller().TimeScale, UIPostGameViewControllerQix::kSpeedUpTimeScale);
  ASSERT_TRUE(g->FramesUntil([&] { return post.CurrentPage() == UIPostGameViewControllerQix::PageId::Stats; }, 2000));
  EXPECT_EQ(g->ui->Text("post_game/stats_page/distance/value"),
            std::to_string(distance) + " " + Localization::SharedInstance().Get("Lbl_MeterAb"));
  EXPECT_EQ(g->ui->Text("post_game/stats_page/score/value"), std::to_string(score));
  EXPECT_EQ(g->ui->Text("post_game/stats_page/coins/value"), std::to_string(coins));
  EXPECT_FALSE(g->ui->IsShown("post_game/bottom_panel")) << "the pages are still playing";
  // The tabs refuse clicks until the pages have played; the same click succeeds further down.
  EXPECT_FALSE(g->ui->Click("post_game/tabs/objectives_tab"));

  ASSERT_TRUE(g->FramesUntil([&] { return post.IsBottomPanelShown(); }, 2000));
  EXPECT_EQ(g->Controller().TimeScale, 1.0f) << "the pages end at the game's own pace";
  EXPECT_TRUE(post.canSwitchPages);
  // Reaching the old best exactly counts as a record, hence >= and not >.
  EXPECT_EQ(post.Stats().LastRatios().bestRun, distance >= bestDistance);
  EXPECT_EQ(Player().lifetimePlays, 1) << "the pages fold nothing again";
  // Only the first four characters are compared, so any tip that begins like Lbl_Tips_1 passes. A
  // missing tip turns into an empty string and fails the comparison.
  const std::string tip = Localization::SharedInstance().Get("Lbl_Tips_1").substr(0, 4);
  EXPECT_EQ(g->ui->Text("post_game/stats_page/tip").value_or("").substr(0, 4), tip) << "a tip in the player's words";

  // Pages switch freely once they have played.
  ASSERT_TRUE(g->ui->Click("post_game/tabs/objectives_tab"));
  EXPECT_EQ(post.CurrentPage(), UIPostGameViewControllerQix::PageId::Objectives);
  ASSERT_TRUE(g->ui->Click("post_game/tabs/stats_tab"));
  EXPECT_EQ(post.CurrentPage(), UIPostGameViewControllerQix::PageId::Stats);

  g->Frames(20);
  ASSERT_TRUE(g->ui->Click("post_game/bottom_panel/play_button"));
  g->Frames(2);
  EXPECT_FALSE(post.IsShowing());
  EXPECT_TRUE(g->session->Screens().IsInGameShowing());
  EXPECT_FALSE(g->Runner().IsDead);
  g->Frames(240);
  EXPECT_GT(g->Controller().DistanceTraveled, 0.0f);

  // The saved profile holds the one folded run.
  g.reset();
  EndProcess();
  game::GameSession next;
  next.StartUp(game::GameSession::Mode::Inspect);
  EXPECT_EQ(Player().lifetimePlays, 1);
  EXPECT_EQ(Player().coinCount, banked + coins);
  next.Quit();
}

// The death portrait follows how the run ended.
TEST_F(PostRunTest, ThePortraitFollowsTheDeathKind) {
  const struct {
    DeathTypes death;
    const char* portrait;
  } cases[] = {{DeathTypes::Fall, "falling"}, {DeathTypes::Baboon, "baboon"}, {DeathTypes::Unknown, "stunned"}};
  // The mapping is checked directly for three kinds of death, and the run below confirms one of
  // them on the screen, since DieAndReachOffer() kills with Fall.
  for (const auto& k : cases) EXPECT_EQ(StatsRoot::PortraitFor(static_cast<int>(k.death)), k.portrait);
  auto g = Open();
  g->Frames(60);
  ASSERT_TRUE(g->DieAndReachOffer());
  ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/decline"));
  const auto* portrait =
      dynamic_cast<const engine::ui::Sprite*>(g->session->Ui().Find("post_game/stats_page/portrait"));
  // The cast also yields null when the path names a widget that is not a sprite.
  ASSERT_NE(portrait, nullptr);
  EXPECT_EQ(portrait->spriteName, "falling");
}

// The back key while the pages play at the speed-up leaves for the menus at the game's pace;
// the store button opens the store on its first page.
TEST_F(PostRunTest, LeavingTheScreenRestoresTheTimeScale) {
  // The two ways out start from different states: the back key interrupts the pages at the raised
  // pace, while the store button is pressed after they have ended.
  const struct {
    const char* name;
    bool byBackKey;
  } cases[] = {{"the back key", true}, {"the store button", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto g = Open();
    g->Frames(60);
    ASSERT_TRUE(g->DieAndReachOffer());
    ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/decline"));
    UIManagerQix& m = g->session->Screens();
    if (k.byBackKey) {
      ASSERT_TRUE(g->ui->Click("post_game/speed_up_button"));
      ASSERT_EQ(g->Controller().TimeScale, UIPostGameViewControllerQix::kSpeedUpTimeScale);
      g->Frames(10);
      ASSERT_TRUE(g->ui->PressBack());
      EXPECT_TRUE(m.mainVC->IsShowing());
    } else {
      ASSERT_TRUE(postrun::RunPagesToTheEnd(*g->session, *g->ui));
      // Leaves a request for page 2 behind, so that arriving on page 0 shows the button's own
      // choice winning over it.
      m.inventoryVC->LoadThisPageNextTime(2);
      ASSERT_TRUE(g->ui->Click("post_game/bottom_panel/upgrades_button"));
      EXPECT_EQ(m.CurrentScreen(), m.inventoryVC.get());
      EXPECT_EQ(m.inventoryVC->Page(), 0);
    }
    EXPECT_FALSE(g->Post().IsShowing());
    EXPECT_EQ(g->Controller().TimeScale, 1.0f);
    // Gives a page still running time to change the pace again; the second check would catch it.
    g->Frames(120);
    EXPECT_EQ(g->Controller().TimeScale, 1.0f) << "no page left running";
    EXPECT_FALSE(g->Controller().IsGameStarted);
    g.reset();
    // Ends the process after each case so that the next one opens its own session.
    EndProcess();
  }
}

// Play while an environment is on its way shows the download's prompt and keeps the screen;
// once the prompt is closed, play starts the run.
TEST_F(PostRunTest, PlayDuringAnEnvironmentDownloadPromptsFirst) {
  // Declared before the game, so it is destroyed after the session that holds a pointer to it.
  ScriptedContent content;
  auto g = std::make_unique<Game>();
  g->session = std::make_unique<game::WindowSession>(Options(3), false);
  // Open() cannot be used here, because the content delivery has to be handed over between
  // building the session and starting it.
  g->session->UseContentDelivery(&content);
  g->session->Start();
  g->ui = std::make_unique<engine::ui::UiTestDriver>(g->session->Ui());
  UIManagerQix& m = g->session->Screens();
  g->Frames(60);
  ASSERT_TRUE(g->DieAndReachOffer());
  ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/decline"));
  ASSERT_TRUE(postrun::RunPagesToTheEnd(*g->session, *g->ui));
  // The sets go missing only once the pages have ended, so the run and the pages play undisturbed
  // and the play button is the first to meet the download.
  content.allSetsAvailable = false;
  content.StartDownload(ContentDeliveryStatus::Download::Environments, [](bool) {});
  ASSERT_TRUE(g->ui->Click("post_game/bottom_panel/play_button"));
  g->Frames(2);
  EXPECT_TRUE(g->Post().IsShowing()) << "the screen stays";
  EXPECT_FALSE(m.IsInGameShowing());
  EXPECT_TRUE(m.IsPromptSequenceInProgress());
  EXPECT_TRUE(m.downloadDialog->IsOpen());

  // The download ends; the dialog following it is closed by the player.
  content.Finish(true);
  content.allSetsAvailable = true;
  // With the dialog open, the back key closes only the dialog; the post-run screen behind it
  // stays, as checked below.
  ASSERT_TRUE(g->ui->PressBack());
  g->Frames(2);
  EXPECT_FALSE(m.downloadDialog->IsOpen());
  EXPECT_TRUE(g->Post().IsShowing());
  // The same button now starts the run, because neither a download nor an open prompt holds it
  // back.
  ASSERT_TRUE(g->ui->Click("post_game/bottom_panel/play_button"));
  g->Frames(2);
  EXPECT_TRUE(m.IsInGameShowing());
  EXPECT_FALSE(g->Runner().IsDead);
}

}  // namespace
