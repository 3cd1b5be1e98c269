#include <gtest/gtest.h>

#include "adverts_fixture.h"
#include "profile/game_profile.h"
#include "profile/player_stats.h"
#include "ui/ui_main_menu_view_controller_qix.h"
#include "ui/ui_reward_dialog_qix.h"

namespace {

using engine::PlayerPrefs;

// The save-me video: watched to its end the run goes on, once; skipped, or failed (with its
// log line), the offer stays with nothing granted.
TEST_F(AdvertsTest, TheSaveMeVideoContinuesTheRunOnlyWhenWatchedToItsEnd) {
  struct Case {
    const char* name;
    bool fails;
    float watchSeconds;  // before the skip or close button
    bool resumed;
  } cases[] = {
      {"watched to its end", false, 2.1f, true},
      {"skipped half way", false, 1.0f, false},
      {"failed to play", true, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings::SetBool("adverts-A-fails", c.fails);
    NoFill("B", true);
    auto g = OpenInRun();
    const int gems = GameProfile::SharedInstance()->Player().specialCurrencyCount;
    ASSERT_TRUE(g->DieAndReachOffer());
    ASSERT_TRUE(g->ui->IsShown("hud/resurrect_menu/video_button"));
    ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/video_button"));
    if (!c.fails) {
      ASSERT_TRUE(g->ui->IsShown("advert_overlay"));
      EXPECT_EQ(g->ui->Text("advert_overlay/close/label"), "Skip");
      g->Seconds(c.watchSeconds);
      ASSERT_TRUE(g->ui->Click("advert_overlay/close"));
    } else {
      EXPECT_FALSE(g->ui->IsShown("advert_overlay"));
      EXPECT_TRUE(g->LogHas(std::string(AdsCaller::kFailedLine)));
    }
    g->Seconds(0.1f);
    EXPECT_EQ(g->Runner().IsDead, !c.resumed);
    EXPECT_EQ(g->session->Hud().IsResurrectMenuShowing(), !c.resumed);
    EXPECT_EQ(GameProfile::SharedInstance()->Player().specialCurrencyCount, gems) << "a video costs no gems";
    EXPECT_EQ(PlayerPrefs::GetInt("CR", 0), 0);
    if (!c.resumed) {
      EXPECT_EQ(PlayerPrefs::GetInt(AdsCaller::kContinueRewardedKey, 0), 1) << "the flags stay as they were";
      EXPECT_FALSE(g->ui->IsShown("hud/resurrect_menu/video_button")) << "no other video is ready";
      EXPECT_TRUE(g->ui->IsShown("hud/resurrect_menu/decline"));
      continue;
    }
    EXPECT_EQ(PlayerPrefs::GetInt(AdsCaller::kContinueRewardedKey, 1), 0) << "the reward was used";
    // The next fall brings the offer again; nothing left over continues the run by itself.
    ASSERT_TRUE(g->FramesUntil([&] { return !g->Controller().IsInCountdown && !g->Controller().IsPaused; }));
    ASSERT_TRUE(g->DieAndReachOffer());
    g->Seconds(1.0f);
    EXPECT_TRUE(g->Runner().IsDead);
    EXPECT_TRUE(g->session->Hud().IsResurrectMenuShowing());
  }
}

// A network that reports the video finished before its show call returns still pays the
// reward asked for: the flags were written first. Gold left over from an earlier coin video
// pays nothing here.
TEST_F(AdvertsTest, AVideoFinishedAtOncePaysTheRewardAskedFor) {
  Settings::SetFloat("adverts-A-rewarded-seconds", 0.0f);
  auto g = OpenInRun();
  PlayerPrefs::SetInt(AdsCaller::kGoldRewardedKey, 1);
  PlayerPrefs::SetInt(AdsCaller::kContinueRewardedKey, 0);
  const int coins = GameProfile::SharedInstance()->Player().coinCount;
  ASSERT_TRUE(g->DieAndReachOffer());
  ASSERT_TRUE(g->ui->Click("hud/resurrect_menu/video_button"));
  EXPECT_FALSE(g->ui->IsShown("advert_overlay"));
  g->Seconds(0.1f);
  EXPECT_FALSE(g->Runner().IsDead) << "the continuation was paid";
  EXPECT_EQ(GameProfile::SharedInstance()->Player().coinCount, coins);
  EXPECT_FALSE(g->Screens().rewardDialog->IsOpen());
  EXPECT_EQ(PlayerPrefs::GetInt(AdsCaller::kContinueRewardedKey, 1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(AdsCaller::kGoldRewardedKey, 1), 0);
}

// The menu frame's free-coins button shows only while a video is ready; a video watched to
// its end pays once, saves at once and says so; skipped it pays nothing.
TEST_F(AdvertsTest, TheCoinVideoPaysOnceAndSaves) {
  Settings::SetBool("adverts-B-no-fill", true);
  auto g = OpenOnHub();
  PlayerStats& player = GameProfile::SharedInstance()->Player();
  g->Screens().ShowMainMenu();
  ASSERT_TRUE(g->ui->IsShown("paper/coins_video"));

  // Skipped: nothing paid, and A's video is spent until the rewarded timer reloads it.
  const int before = player.coinCount;
  ASSERT_TRUE(g->ui->Click("paper/coins_video"));
  ASSERT_TRUE(g->ui->IsShown("advert_overlay"));
  EXPECT_EQ(g->ui->Text("advert_overlay/countdown"), "Reward in 2 s");
  ASSERT_TRUE(g->ui->PressBack()) << "the back key skips it";
  EXPECT_FALSE(g->ui->IsShown("advert_overlay"));
  EXPECT_EQ(player.coinCount, before);
  EXPECT_TRUE(g->Screens().mainVC->IsShowing()) << "the back key stopped at the advert";
  g->Seconds(0.1f);
  EXPECT_FALSE(g->ui->IsShown("paper/coins_video")) << "no video is ready";

  // The rewarded timer (5 s from the start) loads the next one.
  g->Seconds(5.0f);
  ASSERT_TRUE(g->ui->IsShown("paper/coins_video"));
  ASSERT_TRUE(g->ui->Click("paper/coins_video"));
  g->Seconds(2.1f);
  EXPECT_EQ(g->ui->Text("advert_overlay/countdown"), "Reward earned!");
  EXPECT_EQ(g->ui->Text("advert_overlay/close/label"), "Close");
  ASSERT_TRUE(g->ui->Click("advert_overlay/close"));
  EXPECT_FALSE(g->ui->Click("advert_overlay/close")) << "one close, one report";
  EXPECT_EQ(player.coinCount, before + 150);
  EXPECT_EQ(SavedPlayer().value("coinCount", -1), before + 150) << "saved at once";
  ASSERT_TRUE(g->Screens().rewardDialog->IsOpen());
  EXPECT_EQ(g->ui->Text("reward_dialog/message"), "Thanks for watching! You earned 150 coins.");
  EXPECT_EQ(PlayerPrefs::GetInt(AdsCaller::kGoldRewardedKey, 1), 0);
  g->Seconds(30.0f);
  EXPECT_EQ(player.coinCount, before + 150);
}

}  // namespace
