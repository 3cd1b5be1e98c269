/*
 * Runs a headless game with the in-game HUD bound to it and checks both directions between them:
 * what the HUD shows of the run, and what clicks on the HUD do to the run. One fixture holds the
 * run, the widget tree, a driver that clicks and reads widgets by path, and the HUD. Tests change
 * the run or click a widget, step frames, then compare labels and visibility with the controller's
 * and runner's fields. Pausing, resuming, dying and restarting go through the same path, so frame
 * stepping must keep the interface moving while the game clock stands still.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_test_driver.h"
#include "game/headless_driver.h"
#include "pickups/bonus_item.h"
#include "pickups/bonus_item_runner.h"
#include "pickups/power_meter.h"
#include "run/run_pickups.h"
#include "run/runner_effects.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "ui/ui_in_game_view_controller_qix.h"

namespace {

// The interface's step at 60 frames a second, so a count of 60 frames in a test stands for one
// second of interface time.
constexpr float kDt = 1.0f / 60.0f;

// A headless run with the HUD bound to it, stepped a frame at a time: the run, then the
// interface with the run's time scale, as the window does.
class HudRun : public ::testing::Test {
 protected:
  explicit HudRun(bool tutorial = false) : game(Options(tutorial)), ui(root) {
    game.Start();
    c = game.Controller();
    p = game.Player();
    hud.Bind(*c, *p);
  }

  // Static because the constructor calls it in its initialiser list, before there is a member to
  // work on. The fixed seed keeps the run the same from one execution to the next.
  static game::GameOptions Options(bool tutorial) {
    game::GameOptions options;
    options.seed = 7;
    options.tutorial = tutorial;
    return options;
  }

  // The interface gets scaled game time first and real time second. Paused, the scale is 0, so it
  // gets 0 and 1/60: animations on game time hold while the countdown and the menus still move.
  // The scale is read after the run's step, so a change made in that step already counts for this
  // frame.
  void Frame() {
    game.StepFrame();
    ui.Advance(kDt * c->TimeScale, kDt);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Checks before each step, so a condition that already holds costs no frame, and once more after
  // the last step. The limit turns a condition that never comes true into a false result instead
  // of a hang.
  template <typename Pred>
  bool FramesUntil(Pred done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // The placeholder keeps a missing label apart from one that is there but empty.
  std::string Text(const char* path) const { return ui.Text(path).value_or("<no label>"); }
  // The runner dies and the run gets as far as its save-me offer.
  void DieAndReachOffer() {
    p->Kill(DeathTypes::Fall, 0.0f);
    ASSERT_TRUE(FramesUntil([this] { return hud.IsResurrectMenuShowing(); }, 600));
  }

  // The order of declaration matters: ui and hud are both built on root, so root must come before
  // them. Destruction runs backwards, so hud goes first and game last.
  game::HeadlessDriver game;
  engine::ui::UiRoot root;
  engine::ui::UiTestDriver ui;
  UIInGameViewControllerQix hud{root};
  // Borrowed from game, set in the constructor.
  GameController* c = nullptr;
  GamePlayer* p = nullptr;
};

TEST_F(HudRun, LoadsTheLayoutAndBecomesTheRunsHud) {
  ASSERT_TRUE(hud.IsLoaded());
  EXPECT_EQ(c->Hud, &hud);
  EXPECT_EQ(p->Hud, &hud);
  EXPECT_TRUE(ui.IsShown("hud/pause_button"));
  EXPECT_FALSE(ui.IsShown("hud/pause_panel"));
  // Nothing to offer on the bonus bar yet.
  EXPECT_FALSE(ui.IsShown("hud/bonus_buttons"));
  // Layout keys read as the player's texts.
  EXPECT_EQ(Text("hud/pause_panel/title"), "Paused");
}

TEST_F(HudRun, PauseButtonPausesTheRunBehindAModalMenu) {
  Frames(30);
  ASSERT_TRUE(ui.Click("hud/pause_button"));
  EXPECT_TRUE(c->IsPaused);
  EXPECT_EQ(c->TimeScale, 0.0f);
  EXPECT_TRUE(ui.IsShown("hud/pause_panel"));
  EXPECT_FALSE(ui.IsShown("hud/pause_button"));
  EXPECT_TRUE(ui.IsShown("hud/pause_panel/home"));

  // The world behind the menu takes no clicks, and the run stands still.
  const auto behind = ui.Click("hud/coin_meter/power_button");
  EXPECT_FALSE(behind);
  // The reason is checked too, as a click on a path that does not exist would also fail.
  EXPECT_NE(behind.reason.find("masked"), std::string::npos) << behind.reason;
  const float distance = c->DistanceTraveled;
  Frames(60);
  EXPECT_EQ(c->DistanceTraveled, distance);
  // The bars shrink away on real time although the game clock is stopped.
  EXPECT_EQ(root.Find("hud/score_bar")->scale.x, 0.0f);
}

TEST_F(HudRun, UnpauseAlwaysCountsThreeTwoOne) {
  Frames(30);
  ASSERT_TRUE(ui.Click("hud/pause_button"));
  Frames(10);
  ASSERT_TRUE(ui.Click("hud/pause_panel/unpause"));
  EXPECT_FALSE(ui.IsShown("hud/pause_panel"));
  EXPECT_TRUE(c->IsPaused) << "the countdown runs first";

  std::vector<std::string> shown;
  std::vector<int> framesShown;
  int frame = 0;
  // The run stays paused through the countdown, so the flag marks its end. Three numbers take
  // about 180 frames; 400 only bounds a countdown that never ends.
  while (c->IsPaused && frame < 400) {
    Frame();
    ++frame;
    if (!ui.IsShown("hud/countdown")) continue;
    // Notes a number only when the text changes, with the frame it first appeared on. The empty
    // check comes first because back() needs an element.
    if (shown.empty() || shown.back() != Text("hud/countdown")) {
      shown.push_back(Text("hud/countdown"));
      framesShown.push_back(frame);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  ASSERT_EQ(framesShown.size(), 3u);
  // A second per number.
  EXPECT_NEAR(framesShown[1] - framesShown[0], 60, 2);
  EXPECT_NEAR(framesShown[2] - framesShown[1], 60, 2);
  EXPECT_FALSE(c->IsPaused);
  EXPECT_FALSE(ui.IsShown("hud/countdown"));
  EXPECT_TRUE(ui.IsShown("hud/pause_button"));
  Frames(20);
  EXPECT_EQ(root.Find("hud/score_bar")->scale.x, 1.0f);
  const float distance = c->DistanceTraveled;
  Frames(30);
  EXPECT_GT(c->DistanceTraveled, distance);
}

TEST_F(HudRun, BackKeyPausesAndResumes) {
  Frames(30);
  EXPECT_TRUE(ui.PressBack());
  EXPECT_TRUE(c->IsPaused);
  EXPECT_TRUE(hud.IsPauseMenuShowing());
  EXPECT_TRUE(ui.PressBack());
  EXPECT_FALSE(hud.IsPauseMenuShowing());
  EXPECT_TRUE(c->IsInCountdown);
}

TEST_F(HudRun, PauseIsRefusedWhileTheRunnerDiesOrIsDead) {
  Frames(30);
  for (bool dying : {true, false}) {
    // Just one flag is set in each pass, first dying and then dead, so each has to refuse the
    // pause by itself.
    p->dying = dying;
    p->IsDead = !dying;
    hud.OnPause();
    EXPECT_FALSE(c->IsPaused) << (dying ? "dying" : "dead");
    EXPECT_FALSE(hud.IsPauseMenuShowing());
  }
}

TEST_F(HudRun, ScoreCoinsAndDistanceFollowTheRun) {
  Frames(120);
  ASSERT_GT(c->DistanceTraveled, 1.0f);
  EXPECT_EQ(Text("hud/score_bar/score_label"), std::to_string(p->Score));
  // The distance is cut, not rounded: 12.9 metres read as "12 m".
  EXPECT_EQ(Text("hud/distance_label"), std::to_string(static_cast<int>(c->DistanceTraveled)) + " m");
  p->CoinCountTotal += 7;
  p->GemCountTotal += 2;
  Frame();
  EXPECT_EQ(Text("hud/score_bar/coins_label"), std::to_string(p->CoinCountTotal));
  EXPECT_EQ(Text("hud/score_bar/gems_label"), std::to_string(p->GemCountTotal));
}

TEST_F(HudRun, CoinMeterFillsAndThePowerButtonGlowsWhenReady) {
  Frames(5);
  // Adds only what is lacking, so coins picked up in the first frames do not matter: with a
  // threshold of 100 and 3 points held, it adds 47 to reach 50.
  p->AddToPowerMeterDirectly(0.5f * static_cast<float>(p->PowerMeterThreshold()) - p->PowerMeterPoints());
  Frame();
  EXPECT_FLOAT_EQ(hud.Meter().Fill(), 0.5f);
  EXPECT_FALSE(ui.IsShown("hud/coin_meter/power_button/power_glow"));

  p->AddToPowerMeterDirectly(static_cast<float>(p->PowerMeterThreshold()) - p->PowerMeterPoints());
  Frame();
  EXPECT_TRUE(ui.IsShown("hud/coin_meter/power_button/power_glow"));
  EXPECT_TRUE(hud.Meter().IsBlinking());

  // Paused, the blink holds; the countdown's end brings it back.
  ASSERT_TRUE(ui.Click("hud/pause_button"));
  EXPECT_FALSE(hud.Meter().IsBlinking());
  ASSERT_TRUE(ui.Click("hud/pause_panel/unpause"));
  ASSERT_TRUE(FramesUntil([this] { return !c->IsPaused; }, 400));
  EXPECT_TRUE(hud.Meter().IsBlinking());

  // A reset meter drains instead of jumping, and the glow goes.
  p->ResetCoinCountForBonus();
  Frame();
  EXPECT_FALSE(ui.IsShown("hud/coin_meter/power_button/power_glow"));
  Frames(40);
  EXPECT_FLOAT_EQ(hud.Meter().Fill(), 0.0f);
}

TEST_F(HudRun, ThePowerHostDrivesTheMeterAsTheRunReportsIt) {
  Frames(5);
  RunPowerHost& host = game.Pickups()->Powers;
  PowerMeter& meter = p->Effects->Meter;
  // The meter shows a fill as the runner's meter takes it, before the HUD's own frame.
  meter.AddPointsToPowerMeter(0.4f * static_cast<float>(meter.CoinCountForBonusThreshold) - meter.CoinCountForBonus);
  EXPECT_NEAR(hud.Meter().Fill(), 0.4f, 1e-4f);

  host.ShowPowerReady();
  EXPECT_TRUE(ui.IsShown("hud/coin_meter/power_button/power_glow"));
  EXPECT_FLOAT_EQ(hud.Meter().Fill(), 1.0f);
  host.FadePowerGlow();
  EXPECT_FALSE(ui.IsShown("hud/coin_meter/power_button/power_glow"));

  // A power drains the meter over its own time, not at once.
  host.SetPowerProgress(1.0f);
  // After 60 of the 120 frames the fill must be somewhere in the middle; the wide bounds leave the
  // shape of the drain open. Another 70 frames pass the two seconds, and the runner's own points
  // show again.
  host.AnimateCoinMeter(2.0f);
  EXPECT_TRUE(hud.Meter().IsAnimating());
  Frames(60);
  EXPECT_GT(hud.Meter().Fill(), 0.2f);
  EXPECT_LT(hud.Meter().Fill(), 0.8f);
  Frames(70);
  EXPECT_FALSE(hud.Meter().IsAnimating());
  EXPECT_NEAR(hud.Meter().Fill(), 0.4f, 1e-4f) << "then follows the runner's points again";
}

TEST_F(HudRun, ACollectedGemIsLabelledAndFliesToTheGemCount) {
  game.Pickups()->ItemRunner.HudView = &hud.ItemView();
  const glm::vec3 label = hud.ItemView().GemLabelPosition();
  EXPECT_GT(label.x, 0.5f);
  EXPECT_GT(label.y, 0.5f) << "the gem count sits top right";
  Frames(5);
  BonusItem* gem = BonusItem::Create(BonusItemType::Gem);
  ASSERT_NE(gem, nullptr);
  // Put at the runner's own position, so the next frame collects it.
  gem->position = BonusItemRunner::Current()->CharacterModelPosition() + glm::vec3(0.0f, 0.5f, 0.0f);
  const int gems = p->GemCountTotal;
  Frame();
  EXPECT_EQ(p->GemCountTotal, gems + 1);
  EXPECT_EQ(Text("hud/bonus_label"), "Gem");
  // The fixture's frames do not call Follow, so the test does before each count of flying gems.
  hud.ItemView().Follow(*game.Items());
  EXPECT_EQ(hud.ItemView().FlyingCount(), 1);
  EXPECT_TRUE(ui.IsShown("hud/flying_gem_0"));
  Frames(static_cast<int>(BonusItem::kGemFlightSeconds * 60.0f) + 5);
  hud.ItemView().Follow(*game.Items());
  EXPECT_EQ(hud.ItemView().FlyingCount(), 0) << "the gem arrived";
  EXPECT_FALSE(ui.IsShown("hud/flying_gem_0"));
  // Detached here because hud is destroyed before game.
  game.Pickups()->ItemRunner.HudView = nullptr;
}

TEST_F(HudRun, SaveMeOfferWaitsForThePlayerAndShowsItsPrice) {
  DieAndReachOffer();
  EXPECT_EQ(Text("hud/resurrect_menu/Button/resurrection_cost_label"), std::to_string(c->ResurrectionCost));
  EXPECT_FALSE(ui.IsShown("hud/pause_button"));
  Frames(300);
  EXPECT_TRUE(hud.IsResurrectMenuShowing()) << "the offer has no time limit";
  EXPECT_FALSE(hud.IsRunOverShowing());

  // Without the gems the offer says so and stays.
  ASSERT_TRUE(ui.Click("hud/resurrect_menu/Button"));
  EXPECT_TRUE(ui.IsShown("hud/resurrect_menu/not_enough_gems"));
  ASSERT_TRUE(ui.Click("hud/resurrect_menu/not_enough_gems/back"));
  EXPECT_TRUE(hud.IsResurrectMenuShowing());

  int paid = 0;
  // Set only after the refused attempt above; it accepts the payment and adds up what was asked.
  hud.PayForSaveMe = [&paid](int gems) {
    paid += gems;
    return SaveMePayment{true, gems, gems, 0};
  };
  // Read before the click, so the check does not depend on the cost after the rescue.
  const int price = c->ResurrectionCost;
  ASSERT_TRUE(ui.Click("hud/resurrect_menu/Button"));
  EXPECT_EQ(paid, price);
  EXPECT_FALSE(hud.IsResurrectMenuShowing());
  EXPECT_FALSE(p->IsDead);
  // Back into the run through the countdown.
  EXPECT_TRUE(c->IsInCountdown);
  ASSERT_TRUE(FramesUntil([this] { return !c->IsPaused; }, 400));
  EXPECT_TRUE(ui.IsShown("hud/pause_button"));
}

TEST_F(HudRun, DecliningShowsTheRunOverPanelAndRunAgainRestarts) {
  Frames(90);
  DieAndReachOffer();
  ASSERT_TRUE(ui.Click("hud/resurrect_menu/decline"));
  ASSERT_TRUE(hud.IsRunOverShowing());
  EXPECT_EQ(Text("hud/run_over/distance_label"),
            "Distance " + std::to_string(static_cast<int>(c->DistanceTraveled)) + " m");
  EXPECT_EQ(Text("hud/run_over/score_label"), "Score " + std::to_string(p->Score));
  EXPECT_EQ(Text("hud/run_over/coins_label"), "Coins " + std::to_string(p->CoinCountTotal));
  EXPECT_FALSE(ui.Click("hud/pause_button"));

  int restarts = 0;
  hud.onRunAgain.Connect([&restarts] { ++restarts; });
  ASSERT_TRUE(ui.Click("hud/run_over/run_again"));
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(hud.IsRunOverShowing());
  // No frame is stepped since the click: the restart is complete when the click returns.
  EXPECT_FALSE(p->IsDead);
  EXPECT_TRUE(c->IsGameStarted);
  EXPECT_EQ(Text("hud/score_bar/score_label"), "0");
  Frames(60);
  EXPECT_GT(c->DistanceTraveled, 0.0f);
  EXPECT_TRUE(ui.Click("hud/pause_button"));
}

TEST_F(HudRun, HomeLeavesTheRunForTheRunOverPanel) {
  Frames(30);
  int exits = 0;
  hud.onExitGame.Connect([&exits] { ++exits; });
  ASSERT_TRUE(ui.Click("hud/pause_button"));
  ASSERT_TRUE(ui.Click("hud/pause_panel/home"));
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(hud.IsPauseMenuShowing());
  EXPECT_TRUE(hud.IsRunOverShowing());
  ASSERT_TRUE(ui.Click("hud/run_over/run_again"));
  // Running again lifts the pause at once, without the countdown that unpausing brings.
  EXPECT_FALSE(c->IsPaused);
  Frames(30);
  EXPECT_GT(c->DistanceTraveled, 0.0f);
}

TEST_F(HudRun, TutorialMessageHoldsThenFades) {
  hud.ShowTutorialMessage("Tut_Success", TutorialMessageType::SUCESS);
  EXPECT_TRUE(hud.TutorialLabelVisible());
  EXPECT_EQ(Text("hud/tutorial/tutorial_message"), "Well done!");
  ui.AdvanceFor(1.0f);
  EXPECT_TRUE(hud.TutorialLabelVisible());
  // 2.2 seconds in all since the message was shown. Only the interface advances here, not the run.
  ui.AdvanceFor(1.2f);
  EXPECT_FALSE(hud.TutorialLabelVisible());
}

// The same fixture with the run started in tutorial mode.
class HudTutorialRun : public HudRun {
 protected:
  HudTutorialRun() : HudRun(true) {}
};

TEST_F(HudTutorialRun, TheFirstHintFadesInAndOutWithTheRun) {
  ASSERT_TRUE(c->IsTutorialMode);
  std::vector<float> alphas;
  bool appeared = false;
  bool gone = false;
  for (int i = 0; i < 600 && !gone; ++i) {
    Frame();
    const bool shown = ui.IsShown("hud/tutorial/jump_panel");
    if (shown) {
      appeared = true;
      alphas.push_back(root.Find("hud/tutorial/jump_panel")->alpha);
    }
    // Hidden frames before the hint first shows do not count as its going.
    gone = appeared && !shown;
  }
  // Must stop the test on failure, since the checks below read the first and the largest of the
  // recorded alphas.
  ASSERT_TRUE(appeared) << "the jump lesson shows its panel";
  EXPECT_TRUE(gone) << "and fades it out again";
  // The first alpha seen is below full, so the panel fades in rather than popping up.
  EXPECT_LT(alphas.front(), 1.0f);
  EXPECT_FLOAT_EQ(*std::max_element(alphas.begin(), alphas.end()), 1.0f);
}

}  // namespace
