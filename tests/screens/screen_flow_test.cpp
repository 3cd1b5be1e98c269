/*
 * Runs the whole game session without a window and checks which screen, dialog, music or pause
 * state follows each click or back press. A test opens a session on the hub, acts on widgets by
 * their path through a UiTestDriver, and steps frames with Seconds or Frames wherever a timed step
 * has to run. The checks then compare widget texts with the state of the controllers behind them.
 * Stored settings have to be written in the hook given to OpenOnHub, because the session starts
 * right after it.
 */
#include <string>

#include "localisation/localization.h"
#include "engine/ui/sprite.h"
#include "profile/app_counters.h"
#include "profile/settings.h"
#include "run/audio_manager.h"
#include "run/death_types.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "game/placed_run_track.h"
#include "postrun/post_run_steps.h"
#include "screens_fixture.h"
#include "ui/no_adverts.h"
#include "ui/ui_confirm_dialog_qix.h"
#include "ui/ui_idol_menu_view_controller_qix.h"
#include "ui/ui_in_game_view_controller_qix.h"
#include "ui/ui_inventory_view_controller_qix.h"
#include "ui/ui_leaderboard_view_controller_qix.h"
#include "ui/ui_main_menu_view_controller_qix.h"
#include "ui/ui_objectives_view_controller_qix.h"
#include "ui/ui_okay_dialog_qix.h"
#include "ui/ui_paper_view_controller_qix.h"
#include "ui/ui_settings_view_controller_qix.h"
#include "ui/ui_stat_view_controller_qix.h"
#include "ui/ui_world_of_qix_view_controller_qix.h"

namespace {

// Adds a shortcut for tests that don't care about the hub's arrival; those that need other
// settings or the arrival itself call OpenOnHub directly.
class ScreenFlowTest : public ScreensTest {
 protected:
  // A returning player's hub: no welcome gift in the way.
  std::unique_ptr<game::WindowSession> OpenReturning() {
    // The hook runs after the session exists but before StartOnHub, so the start already sees the
    // value. HubIn then steps 72 frames, 1.2 seconds at 60 a second, so callers get a hub whose
    // buttons are in place.
    auto s = OpenOnHub([] { engine::PlayerPrefs::SetInt("FT", 1); });
    HubIn(*s);
    return s;
  }
};

// Covers two things: the moment at which the hub's completion event fires, and the logo's change
// by direct call and by language.
TEST_F(ScreenFlowTest, TheHubsIntroEndsOnceThePanelIsInAndItsLogoCanChange) {
  // OpenReturning would not do here: its HubIn steps past the moment of the event before a handler
  // could be connected.
  auto s = OpenOnHub([] { engine::PlayerPrefs::SetInt("FT", 1); });
  UIIdolMenuViewControllerQix& hub = *s->Screens().idolMenuVC;
  int intros = 0;
  hub.onMainMenuAnimationCompleteEvent.Connect([&intros] { ++intros; });
  // 0.6 seconds is 36 frames, so the two halves together cover the same 72 frames as HubIn. The
  // event has to fall in the second half, and only once.
  Seconds(*s, 0.6f);
  EXPECT_EQ(intros, 0) << "the logo comes first, then the bottom panel";
  Seconds(*s, 0.6f);
  EXPECT_EQ(intros, 1);
  auto* logo = s->Ui().Find<engine::ui::Sprite>("idol_menu/logo/picture");
  ASSERT_NE(logo, nullptr);
  // A copy, not a reference, because the logo changes below overwrite the sprite's own name.
  const std::string authored = logo->spriteName;
  hub.ChangeLogo("logo_French");
  EXPECT_EQ(logo->spriteName, "logo_French");
  // A language with a logo of its own shows it on the hub; one without brings the authored one back.
  Localization::SharedInstance().SetLanguage("Chinese_Simplified");
  // No frame is stepped after SetLanguage, so the hub has to change its logo during the call
  // itself.
  EXPECT_EQ(logo->spriteName, Localization::GetLogoName("Chinese_Simplified"));
  // English is the case without a logo of its own. The name has to return to the one read at the
  // start, not stay on the last one shown.
  Localization::SharedInstance().SetLanguage("English");
  EXPECT_EQ(logo->spriteName, authored);
}

// Fixes the state between opening and the first play click: the controller waits in PRE_RUN while
// the track is already there and the runner is held.
TEST_F(ScreenFlowTest, TheGameOpensOnTheHubBeforeItsFirstRun) {
  auto s = OpenReturning();
  GameController& c = *s->Driver().Controller();
  EXPECT_EQ(c.gameState, GameState::PRE_RUN);
  EXPECT_FALSE(c.IsGameStarted);
  EXPECT_TRUE(s->Screens().idolMenuVC->IsShowing());
  EXPECT_FALSE(s->Screens().IsInGameShowing());
  EXPECT_GT(s->Driver().Track()->PiecesPlaced(), 0) << "the menu's track is laid";
  EXPECT_TRUE(s->Driver().Player()->Hold) << "the runner waits at the start line";
  Seconds(*s, 2.0f);
  // An exact comparison works because no distance at all may have been added in these 120 frames.
  EXPECT_EQ(c.DistanceTraveled, 0.0f) << "nothing runs before play";
  engine::ui::UiTestDriver ui(s->Ui());
  // Only the prefix is compared, so any tip passes.
  EXPECT_TRUE(ui.Text("idol_menu/news/news_label")->starts_with("Tip: "));
}

// Follows one player through play, pause, home, a first no, then yes, and on into a second run.
// The coins are checked at each stage where they could be added twice.
TEST_F(ScreenFlowTest, PlayPauseHomeAndYesLeadToTheMainMenuWithTheRunsCoinsBankedOnce) {
  auto s = OpenReturning();
  engine::ui::UiTestDriver ui(s->Ui());
  UIManagerQix& m = s->Screens();
  GameController& c = *s->Driver().Controller();
  // The checks use the difference from this value, so they don't depend on what the profile starts
  // with.
  const int bankedBefore = Player().coinCount;

  ASSERT_TRUE(ui.Click("idol_menu/play"));
  EXPECT_FALSE(m.idolMenuVC->IsShowing());
  EXPECT_TRUE(m.IsInGameShowing());
  EXPECT_TRUE(c.IsGameStarted);
  Seconds(*s, 4.0f);
  EXPECT_GT(c.DistanceTraveled, 0.0f);
  // Overwrites whatever the runner picked up in the first four seconds, which makes the banked
  // amount exactly 37. It has to come after those seconds, or further pickups could change it.
  s->Driver().Player()->CoinCountTotal = 37;

  ASSERT_TRUE(ui.Click("hud/pause_button"));
  ASSERT_TRUE(ui.Click("hud/pause_panel/home"));
  // An assertion that stops the test, since the following clicks on the dialog's buttons mean
  // nothing if it didn't open.
  ASSERT_TRUE(m.confirmDialog->IsOpen());
  EXPECT_EQ(ui.Text("confirm_dialog/message"), Localization::SharedInstance().Get("Msg_QuitGame"));
  // No keeps the player in the paused run.
  ASSERT_TRUE(ui.Click("confirm_dialog/no"));
  EXPECT_TRUE(s->Hud().IsPauseMenuShowing());
  // The dialog closed with the no, so home has to be clicked again before yes can be.
  ASSERT_TRUE(ui.Click("hud/pause_panel/home"));
  ASSERT_TRUE(ui.Click("confirm_dialog/yes"));

  EXPECT_TRUE(m.mainVC->IsShowing());
  EXPECT_TRUE(m.PaperVC->IsShowing());
  EXPECT_TRUE(m.PaperVC->goBackToIdolMenu);
  EXPECT_FALSE(m.IsInGameShowing());
  EXPECT_FALSE(s->Hud().IsRunOverShowing());
  EXPECT_FALSE(c.IsGameStarted);
  // The run was left while paused, so this shows that leaving also brings time back to normal
  // speed.
  EXPECT_EQ(c.TimeScale, 1.0f);
  EXPECT_EQ(Player().coinCount, bankedBefore + 37);
  // Sixty more frames give a late second banking the chance to show up.
  Seconds(*s, 1.0f);
  EXPECT_EQ(Player().coinCount, bankedBefore + 37) << "banked once";
  EXPECT_EQ(ui.Text("paper/currency/coins_label"), std::to_string(bankedBefore + 37));

  // Back to the hub and into the next run.
  ASSERT_TRUE(ui.Click("paper/back"));
  EXPECT_TRUE(m.idolMenuVC->IsShowing());
  EXPECT_FALSE(m.PaperVC->IsShowing());
  // The hub was left and shown again, so its panel needs its arrival time once more before play is
  // clicked.
  HubIn(*s);
  ASSERT_TRUE(ui.Click("idol_menu/play"));
  Seconds(*s, 3.0f);
  EXPECT_TRUE(c.IsGameStarted);
  EXPECT_GT(c.DistanceTraveled, 0.0f);
  // The second run is still going, so the bank holds just the first run's 37 coins.
  EXPECT_EQ(Player().coinCount, bankedBefore + 37);
}

// The other way out of a run: the runner dies, the offer to resurrect is declined, and the results
// pages lead to the main menu. Coins and the count of plays must each go up once.
TEST_F(ScreenFlowTest, AFinishedRunLeadsToTheMenusAndItsCoinsAreBankedOnce) {
  auto s = OpenReturning();
  engine::ui::UiTestDriver ui(s->Ui());
  UIManagerQix& m = s->Screens();
  GameController& c = *s->Driver().Controller();
  const int bankedBefore = Player().coinCount;
  const int playsBefore = Player().lifetimePlays;

  ASSERT_TRUE(ui.Click("idol_menu/play"));
  Seconds(*s, 3.0f);
  s->Driver().Player()->CoinCountTotal = 12;
  s->Driver().Player()->Kill(DeathTypes::Fall, 0.0f);
  // Seconds with a sixtieth steps one frame: 1.0 + 0.5 is cut to 1. The loop waits at most 600
  // frames, ten seconds, so a menu that never comes ends in a failed click below and not in an
  // endless test.
  for (int i = 0; i < 600 && !s->Hud().IsResurrectMenuShowing(); ++i) Seconds(*s, 1.0f / 60.0f);
  ASSERT_TRUE(ui.Click("hud/resurrect_menu/decline"));
  ASSERT_TRUE(m.postGameVC->IsShowing());
  // The results pages have to be played through before the menu button of the bottom panel is
  // clicked.
  ASSERT_TRUE(postrun::RunPagesToTheEnd(*s, ui));

  ASSERT_TRUE(ui.Click("post_game/bottom_panel/menu_button"));
  EXPECT_TRUE(m.mainVC->IsShowing());
  EXPECT_FALSE(m.IsInGameShowing());
  EXPECT_FALSE(c.IsGameStarted);
  EXPECT_EQ(Player().coinCount, bankedBefore + 12) << "folded at the decline, not again on leaving";
  EXPECT_EQ(Player().lifetimePlays, playsBefore + 1);
  // The stats page has to show the same count as the profile, read here as the player sees it.
  ASSERT_TRUE(ui.Click("main_menu/StatsButton"));
  EXPECT_EQ(ui.Text("stats/lifetime/LabelGames#"), std::to_string(playsBefore + 1));

  // Two steps lead from the stats to the hub: the back key leaves the stats page, then the paper's
  // back button leaves the main menu.
  ASSERT_TRUE(ui.PressBack());
  ASSERT_TRUE(ui.Click("paper/back"));
  HubIn(*s);
  ASSERT_TRUE(ui.Click("idol_menu/play"));
  Seconds(*s, 3.0f);
  EXPECT_TRUE(c.IsGameStarted);
  EXPECT_GT(c.DistanceTraveled, 0.0f) << "the next run plays from the hub";
}

TEST_F(ScreenFlowTest, TheMenusHaveTheirMusicAndARunItsOwn) {
  auto s = OpenReturning();
  engine::ui::UiTestDriver ui(s->Ui());
  AudioManager* audio = s->Driver().Audio();
  ASSERT_NE(audio, nullptr);
  // The music is checked after some stepped time at each stage, not in the frame of the change.
  Seconds(*s, 1.0f);
  EXPECT_TRUE(audio->IsMenuMusicPlaying()) << "the hub brings the menu music";
  ASSERT_TRUE(ui.Click("idol_menu/play"));
  Seconds(*s, 2.0f);
  EXPECT_TRUE(audio->IsGameMusicPlaying());
  ASSERT_TRUE(ui.Click("hud/pause_button"));
  ASSERT_TRUE(ui.Click("hud/pause_panel/home"));
  ASSERT_TRUE(ui.Click("confirm_dialog/yes"));
  Seconds(*s, 2.0f);
  EXPECT_TRUE(audio->IsMenuMusicPlaying()) << "leaving the run for the menus";
}

// The setting has to hold in two places: the button is hidden, and the handler behind it does
// nothing.
TEST_F(ScreenFlowTest, WithTheQuitSettingOffThePauseMenuOffersNoWayHome) {
  auto s = OpenOnHub([] {
    engine::PlayerPrefs::SetInt("FT", 1);
    Settings::SetBool("activate-quit-game-button", false);
  });
  HubIn(*s);
  engine::ui::UiTestDriver ui(s->Ui());
  ASSERT_TRUE(ui.Click("idol_menu/play"));
  Seconds(*s, 1.0f);
  ASSERT_TRUE(ui.Click("hud/pause_button"));
  EXPECT_FALSE(ui.IsShown("hud/pause_panel/home")) << "no way home is offered";
  // A hidden button can't be clicked, so the handler is called directly. It must open no dialog
  // and leave the pause menu as it was.
  s->Screens().OnHomeClicked();
  EXPECT_FALSE(s->Screens().confirmDialog->IsOpen());
  EXPECT_TRUE(s->Hud().IsPauseMenuShowing());
}

// What a main-menu button opens: the screen, and the page or tab it opens on.
struct MenuButtonCase {
  const char* button;
  // A function and not a pointer, because the table is built before any session, and each session
  // has its own UIManagerQix with its own screens. The lambdas capture nothing, which lets them
  // convert to this type.
  UIViewControllerQix* (*target)(UIManagerQix&);
  int storePage;  // -1: not the store
};

// Several buttons share a screen, and the store's three rows differ only in their page.
// MoreGamesButton names the main menu as its target, since with a connection the player stays
// there.
const MenuButtonCase kMenuButtons[] = {
    {"UpgradesButton", [](UIManagerQix& m) -> UIViewControllerQix* { return m.inventoryVC.get(); }, 0},
    {"AbilitiesButton", [](UIManagerQix& m) -> UIViewControllerQix* { return m.inventoryVC.get(); }, 1},
    {"UtilitiesButton", [](UIManagerQix& m) -> UIViewControllerQix* { return m.inventoryVC.get(); }, 2},
    {"ChallengesButton", [](UIManagerQix& m) -> UIViewControllerQix* { return m.ObjectivesVC.get(); }, -1},
    {"LegendaryChallengesButton", [](UIManagerQix& m) -> UIViewControllerQix* { return m.ObjectivesVC.get(); }, -1},
    {"TeamChallengesButton", [](UIManagerQix& m) -> UIViewControllerQix* { return m.ObjectivesVC.get(); }, -1},
    {"StatsButton", [](UIManagerQix& m) -> UIViewControllerQix* { return m.statsVC.get(); }, -1},
    {"SettingsButton", [](UIManagerQix& m) -> UIViewControllerQix* { return m.settingsVC.get(); }, -1},
    {"WorldofQixButton", [](UIManagerQix& m) -> UIViewControllerQix* { return m.worldOfQixVC.get(); }, -1},
    {"CharactersButton", [](UIManagerQix& m) -> UIViewControllerQix* { return m.worldOfQixVC.get(); }, -1},
    {"LeaderboardsButton", [](UIManagerQix& m) -> UIViewControllerQix* { return m.leaderboardVC.get(); }, -1},
    {"MoreGamesButton", [](UIManagerQix& m) -> UIViewControllerQix* { return m.mainVC.get(); }, -1},
};

// The store's pages and the panel each shows.
constexpr const char* kStorePanels[] = {"inventory/powers", "inventory/artifacts", "inventory/consumables"};

// Counts the menus' asks; no rewarded video is ever ready.
class CountingAdverts : public NoAdverts {
 public:
  // The name is stored as a string of its own, because a string_view may not outlive the call.
  void AfterMenuButton(std::string_view name) override { asked.emplace_back(name); }
  std::vector<std::string> asked;
};

TEST_F(ScreenFlowTest, EveryMainMenuButtonShowsItsTargetThenAsksTheAdverts) {
  // The store's one-time hints were seen on an earlier day.
  auto s = OpenOnHub([] {
    engine::PlayerPrefs::SetInt("FT", 1);
    // Marks ids 0 to 4 as shown. Otherwise the first visit to a store page would open the okay
    // dialog, which the loop expects to be closed.
    engine::PlayerPrefs::SetString("menuTutorials", "0,1,2,3,4");
  });
  HubIn(*s);
  engine::ui::UiTestDriver ui(s->Ui());
  UIManagerQix& m = s->Screens();
  CountingAdverts adverts;
  m.UseAdverts(&adverts);
  for (const MenuButtonCase& c : kMenuButtons) {
    SCOPED_TRACE(c.button);
    // The click of the turn before left another screen open, so each turn first returns to the
    // main menu.
    m.ShowMainMenu();
    ASSERT_TRUE(ui.Click(std::string("main_menu/") + c.button));
    UIViewControllerQix* target = c.target(m);
    EXPECT_EQ(m.CurrentScreen(), target);
    // A screen that isn't loaded can't show, yet it must still be the current one. Comparing the
    // two flags accepts both cases.
    EXPECT_EQ(target->IsShowing(), target->IsLoaded());
    // True just for MoreGamesButton; for the other rows the main menu has to give way to the
    // target.
    EXPECT_EQ(m.mainVC->IsShowing(), target == m.mainVC.get());
    EXPECT_TRUE(m.PaperVC->IsShowing());
    if (c.storePage >= 0) {
      EXPECT_EQ(m.inventoryVC->Page(), c.storePage);
      EXPECT_EQ(ui.Text("inventory/title"), "Store");
      for (int page = 0; page < 3; ++page) EXPECT_EQ(ui.IsShown(kStorePanels[page]), page == c.storePage);
    }
    EXPECT_FALSE(m.okayDialog->IsOpen()) << "with a connection, more games shows nothing";
    // Stops the test here if nothing was recorded, because back() on an empty vector is undefined.
    ASSERT_FALSE(adverts.asked.empty());
    EXPECT_EQ(adverts.asked.back(), c.button);
  }
  // One ask for each click, so the repeated ShowMainMenu calls must not have added any.
  EXPECT_EQ(adverts.asked.size(), std::size(kMenuButtons));
  // Back from the store leads to the main menu, from there to the hub.
  ASSERT_TRUE(ui.Click("main_menu/UtilitiesButton"));
  ASSERT_TRUE(ui.Click("paper/back"));
  EXPECT_TRUE(m.mainVC->IsShowing());
  // The last row of the table ended on the main menu, which is why the store could be opened again
  // without ShowMainMenu.
  EXPECT_TRUE(s->Ui().PressBack());
  EXPECT_TRUE(m.idolMenuVC->IsShowing());
}

TEST_F(ScreenFlowTest, MoreGamesWithoutANetworkSaysSo) {
  auto s = OpenReturning();
  engine::ui::UiTestDriver ui(s->Ui());
  // The session holds a pointer to content_, so the change counts from the next question on, even
  // though the session is already running.
  content_.connected = false;
  ASSERT_TRUE(ui.Click("idol_menu/bottom_panel/menu_button"));
  ASSERT_TRUE(ui.Click("main_menu/MoreGamesButton"));
  ASSERT_TRUE(s->Screens().okayDialog->IsOpen());
  EXPECT_EQ(ui.Text("okay_dialog/message"), Localization::SharedInstance().Get("Msg_NeedConnect"));
}

// The same key has two meanings during a run, and an open dialog takes it first.
TEST_F(ScreenFlowTest, TheBackKeyClosesAnOpenDialogWithoutPausingTheRun) {
  auto s = OpenReturning();
  engine::ui::UiTestDriver ui(s->Ui());
  ASSERT_TRUE(ui.Click("idol_menu/play"));
  Seconds(*s, 1.0f);
  GameController& c = *s->Driver().Controller();
  // Opened directly over a running game, so any pause seen afterwards can only come from the back
  // key.
  s->Screens().okayDialog->ShowOkayDialog("Msg_NeedConnect", "Btn_Ok");
  EXPECT_TRUE(ui.PressBack());
  EXPECT_FALSE(s->Screens().okayDialog->IsOpen());
  EXPECT_FALSE(c.IsPaused);
  EXPECT_FALSE(s->Hud().IsPauseMenuShowing());
  // With no dialog open the same key pauses.
  EXPECT_TRUE(ui.PressBack());
  EXPECT_TRUE(c.IsPaused);
}

TEST_F(ScreenFlowTest, TheBackKeyOnTheHubAsksToLeaveAndYesQuitsAFifthOfASecondLater) {
  auto s = OpenReturning();
  engine::ui::UiTestDriver ui(s->Ui());
  UIManagerQix& m = s->Screens();
  ASSERT_TRUE(ui.PressBack());
  ASSERT_TRUE(m.confirmDialog->IsOpen());
  EXPECT_EQ(ui.Text("confirm_dialog/message"), Localization::SharedInstance().Get("Msg_LeaveGame"));
  ASSERT_TRUE(ui.Click("confirm_dialog/no"));
  // A whole second passes after the no, far longer than the delay before quitting, so a quit that
  // was merely late would show.
  Seconds(*s, 1.0f);
  EXPECT_FALSE(s->QuitRequested());
  ASSERT_TRUE(ui.PressBack());
  ASSERT_TRUE(ui.Click("confirm_dialog/yes"));
  EXPECT_TRUE(m.idolMenuVC->isQuitting);
  // Six frames are 0.1 seconds and fourteen are about 0.23, so the quit has to come between them.
  // The 0.2 seconds fall on frame 12, with some frames to spare on either side.
  Frames(*s, 6);
  EXPECT_FALSE(s->QuitRequested());
  Frames(*s, 8);
  EXPECT_TRUE(s->QuitRequested());
}

TEST_F(ScreenFlowTest, AFinishedRunShowsItsResultsOnThePostRunScreen) {
  auto s = OpenReturning();
  engine::ui::UiTestDriver ui(s->Ui());
  ASSERT_TRUE(ui.Click("idol_menu/play"));
  Seconds(*s, 1.0f);
  s->Driver().Player()->Kill(DeathTypes::Fall, 0.0f);
  // Same bounded wait as above: at most 600 frames until the resurrect menu shows.
  for (int i = 0; i < 600 && !s->Hud().IsResurrectMenuShowing(); ++i) s->StepFrame(kDt);
  ASSERT_TRUE(ui.Click("hud/resurrect_menu/decline"));
  EXPECT_TRUE(s->Screens().postGameVC->IsShowing());
  EXPECT_FALSE(s->Hud().IsRunOverShowing()) << "the HUD's own panel stays closed";
  EXPECT_FALSE(s->Screens().IsInGameShowing());
  EXPECT_EQ(s->RunsFinished(), 1);
}

TEST_F(ScreenFlowTest, LosingTheWindowPausesTheRunAndStopsTheClockOfTimeSpent) {
  std::int64_t now = 1000;
  // The lambda refers to the local variable, so adding to it moves the clock at once, without
  // waiting.
  AppCounters::SetClockForTests([&now] { return now; });
  auto s = OpenReturning();
  engine::ui::UiTestDriver ui(s->Ui());
  ASSERT_TRUE(ui.Click("idol_menu/play"));
  Seconds(*s, 1.0f);
  // Read before the clock moves, so the sum below is 10 seconds before the pause plus 5 after it.
  // The 500 between the two calls must not count: spent + 15, not spent + 515.
  const std::int64_t spent = AppCounters::GetSecondsSpentInApp();
  now += 10;
  s->OnApplicationPause(true);
  EXPECT_TRUE(s->Hud().IsPauseMenuShowing());
  EXPECT_TRUE(s->Driver().Controller()->IsPaused);
  now += 500;  // away from the window
  s->OnApplicationPause(false);
  now += 5;
  EXPECT_EQ(AppCounters::GetSecondsSpentInApp(), spent + 15);
  // Drops the lambda before the variable it refers to goes out of scope; a later call would read a
  // dead local.
  AppCounters::SetClockForTests({});
  EXPECT_TRUE(s->Hud().IsPauseMenuShowing()) << "the player resumes with the button";
  EXPECT_EQ(s->Rating().Offers(), 1);
  EXPECT_EQ(s->Screens().showCounter, 0) << "no download prompts in the middle of a run";
}

}  // namespace
