#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/progress_bar.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_test_driver.h"
#include "game/autopilot.h"
#include "game/binding_fixture.h"
#include "game/window_session.h"
#include "localisation/localization.h"
#include "run/environment_set_switcher.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_audio.h"
#include "run/runner_effects.h"
#include "track/environment_set_manager.h"
#include "ui/ui_in_game_view_controller_qix.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// What the run asked to hear.
class HeardAudio : public RunAudio {
 public:
  struct Sound {
    int effect;
    float volume;
  };
  void PlayFX(int effect, float volume, float pitch) override { heard.push_back({effect, volume}); }
  std::vector<Sound> heard;
};

// The window's game without a window, straight in its first run, the autopilot at full skill
// playing it, the HUD read by widget path.
class EnvProgressHudTest : public BindingTest {
 protected:
  void Open(std::uint32_t seed = 7) {
    session_ = std::make_unique<game::WindowSession>(Options(seed, game::kHeadlessRunFrameCap), false);
    session_->Start();
    ui_ = std::make_unique<engine::ui::UiTestDriver>(session_->Ui());
    pilot_ = std::make_unique<game::Autopilot>(session_->Driver().PilotView(), 1.0f, seed);
    session_->beforeFrame = [this](int frame) { pilot_->Update(frame); };
  }
  void TearDown() override {
    if (session_) session_->Quit();
    session_.reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session_->StepFrame(kDt);
  }
  UIInGameViewControllerQix& Hud() { return session_->Hud(); }
  GameController& Controller() { return *session_->Driver().Controller(); }
  GamePlayer& Runner() { return *session_->Driver().Player(); }
  float Bar() {
    auto* bar = Hud().Screen()->Find<engine::ui::ProgressBar>("env_progress_holder/env_progress/bar");
    return bar != nullptr ? bar->Value() : -1.0f;
  }
  std::string Icon() {
    auto* icon = Hud().Screen()->Find<engine::ui::Sprite>("env_progress_holder/env_progress/icon");
    return icon != nullptr ? icon->spriteName : "";
  }
  int SetInForce() { return EnvironmentSetManager::SharedInstance().CurrentEnvironmentSetId(); }
  int OtherSet() {
    for (int id : EnvironmentSetManager::SharedInstance().LocalIds())
      if (id != SetInForce()) return id;
    return -1;
  }

  std::unique_ptr<game::WindowSession> session_;
  std::unique_ptr<engine::ui::UiTestDriver> ui_;
  std::unique_ptr<game::Autopilot> pilot_;
};

// The picture of each destination on the bar.
std::string IconOf(int setId) {
  struct Row {
    int set;
    const char* icon;
  };
  constexpr Row kIcons[] = {{1, "icon_map_fernholm"},
                            {2, "icon_map_darkforest"},
                            {3, "icon_map_vorkiecountry"},
                            {4, "icon_location_corvale"}};
  for (const Row& row : kIcons)
    if (row.set == setId) return row.icon;
  return "";
}

// A ticket sends the run through the tunnel: the bar slides in with the destination's picture
// and title, rises with the run and never back, stays short of full while the runner heads for
// the tunnel, and is gone once the change is over.
TEST_F(EnvProgressHudTest, ARunThatChangesSetShowsTheDestinationAndItsRisingBar) {
  Open();
  const int destination = OtherSet();
  ASSERT_NE(destination, -1);
  EnvironmentSetSwitcher& switcher = *session_->Driver().Switcher();
  Runner().Effects->StartFastTravel(destination);
  bool shown = false, finished = false;
  float last = 0.0f;
  std::vector<float> fills;
  for (int i = 0; i < 60 * 120 && !finished && !Runner().IsDead; ++i) {
    Frames(1);
    if (Hud().EnvProgress().showingEnvProgress()) {
      shown = true;
      ASSERT_TRUE(ui_->IsShown("hud/env_progress_holder/env_progress"));
      EXPECT_GE(Bar(), last) << "frame " << i;
      EXPECT_LT(Bar(), 1.0f) << "frame " << i;
      last = Bar();
      fills.push_back(last);
    }
    finished = shown && switcher.TransitionState() == SwitchState::inactive && !switcher.WantsNewSet();
  }
  ASSERT_TRUE(shown);
  ASSERT_TRUE(finished);
  EXPECT_EQ(SetInForce(), destination);
  EXPECT_GT(last, 0.1f) << "the bar rose as the run went toward the tunnel";
  EXPECT_EQ(Icon(), IconOf(destination));
  const std::string title =
      Localization::SharedInstance().Get(EnvironmentSetManager::SharedInstance().ForId(destination).Title);
  EXPECT_EQ(ui_->Text("hud/env_progress_holder/env_progress/title").value_or(""), title);
  EXPECT_NE(title, EnvironmentSetManager::SharedInstance().ForId(destination).Title) << "the title is localised";
  Frames(60);
  EXPECT_FALSE(ui_->IsShown("hud/env_progress_holder/env_progress"));
}

// The new-location banner fades in over a second, holds nearly opaque, fades out and goes, and
// is heard once, quietly.
TEST_F(EnvProgressHudTest, TheNewLocationBannerFadesInHoldsAndGoesWithItsSound) {
  Open();
  HeardAudio audio;
  RunAudio* before = Controller().Audio;
  Controller().Audio = &audio;
  Hud().ShowEnvChangeHud("Tut_NewLocation");
  Controller().Audio = before;
  ASSERT_EQ(audio.heard.size(), 1u);
  EXPECT_EQ(audio.heard[0].effect, 39);
  EXPECT_FLOAT_EQ(audio.heard[0].volume, 0.3f);
  EXPECT_TRUE(ui_->IsShown("hud/env_banner"));
  EXPECT_EQ(ui_->Text("hud/env_banner/text").value_or(""), Localization::SharedInstance().Get("Tut_NewLocation"));
  struct Row {
    float at;  // seconds after the banner was asked for
    float alpha;
    bool shown;
  };
  const Row rows[] = {{0.5f, 0.5f, true}, {1.0f, 1.0f, true}, {3.0f, 0.98f, true}, {3.5f, 0.49f, true}, {4.2f, 0.0f, false}};
  float clock = 0.0f;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.at);
    ui_->AdvanceFor(row.at - clock);
    clock = row.at;
    EXPECT_NEAR(Hud().EnvChangeBanner().Alpha(), row.alpha, 0.03f);
    EXPECT_EQ(Hud().EnvChangeBanner().IsShowing(), row.shown);
  }
}

// The arrow points down the branch that leads to the tunnel.
TEST_F(EnvProgressHudTest, TheBannersArrowPointsTheWayToTheTunnel) {
  Open();
  struct Row {
    float zDegrees;
    const char* glyph;
  };
  for (const Row& row : {Row{-90.0f, ">"}, Row{90.0f, "<"}}) {
    SCOPED_TRACE(row.glyph);
    Hud().SetEnvChangeArrow(row.zDegrees);
    Hud().ShowEnvChangeHud("Tut_NewLocation");
    EXPECT_EQ(ui_->Text("hud/env_banner/arrow/glyph").value_or(""), row.glyph);
  }
}

// The bar fades while the bonus buttons show and comes back as they go, as the HUD notices.
TEST_F(EnvProgressHudTest, TheBarFadesWhileTheBonusButtonsShow) {
  Open();
  engine::ui::Widget* panel = Hud().Screen()->Find("env_progress_holder/env_progress");
  engine::ui::Widget* grid = Hud().Screen()->Find("bonus_buttons");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(grid, nullptr);
  Hud().ShowEnvProgress("icon_map_fernholm", "Env_Fernholm");
  struct Row {
    bool buttons;
    float alpha;
  };
  for (const Row& row : {Row{true, HudEnvProgress::kFadedAlpha}, Row{false, 1.0f}}) {
    SCOPED_TRACE(row.buttons);
    grid->SetActive(row.buttons);
    ui_->AdvanceFor(0.01f);
    ASSERT_EQ(ui_->IsShown("hud/bonus_buttons"), row.buttons);
    ui_->AdvanceFor(0.4f);
    EXPECT_NEAR(panel->alpha, row.alpha, 0.01f);
  }
}

// Without the run's audio the banner still shows.
TEST_F(EnvProgressHudTest, TheBannerShowsWithoutAudio) {
  Open();
  Controller().Audio = nullptr;
  Hud().ShowEnvChangeHud("Tut_NewLocation");
  EXPECT_TRUE(ui_->IsShown("hud/env_banner"));
}

// The bar over its estimate: half the way shows half, three quarters about three quarters, a
// revised way fills from where the bar stands, and no estimate divides by zero or runs past
// full or back: it waits short of full until the tunnel takes it away.
TEST_F(EnvProgressHudTest, TheBarFollowsTheEstimate) {
  Open();
  struct Row {
    const char* what;
    float revisedAt;  // metres after the start where the way left is revised; < 0: never
    float revisedTo;
    float covered;
    float fill;
  };
  const Row rows[] = {
      {"half of the first estimate", -1.0f, 0.0f, 500.0f, 0.5f},
      {"three quarters of it", -1.0f, 0.0f, 750.0f, 0.75f},
      {"a quarter then half of a revised 600", 250.0f, 600.0f, 550.0f, 0.625f},
      // A way used up waits one step short of full for the tunnel.
      {"a way of zero", 100.0f, 0.0f, 150.0f, HudEnvProgress::kNearlyFull},
      {"a negative way", 100.0f, -50.0f, 150.0f, HudEnvProgress::kNearlyFull},
      {"well past the estimate", -1.0f, 0.0f, 5000.0f, HudEnvProgress::kNearlyFull},
      {"a way that is no number holds the bar", 100.0f, NAN, 900.0f, 0.1f},
  };
  HudEnvProgress& bar = Hud().EnvProgress();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const float start = 2000.0f;
    bar.Show("icon_map_darkforest", "Env_DarkForest", start);
    if (row.revisedAt >= 0.0f) {
      bar.Step(start + row.revisedAt);
      bar.SetEstimatedDistanceLeft(row.revisedTo, start + row.revisedAt);
    }
    const float before = bar.curDistanceRatio();
    bar.Step(start + row.covered);
    EXPECT_NEAR(bar.curDistanceRatio(), row.fill, 0.01f);
    EXPECT_TRUE(std::isfinite(bar.curDistanceRatio()));
    EXPECT_GE(bar.curDistanceRatio(), before);
    EXPECT_NEAR(Bar(), row.fill, 0.01f);
    // Going nowhere, or back, never lowers the bar.
    bar.Step(start);
    EXPECT_NEAR(bar.curDistanceRatio(), row.fill, 0.01f);
    bar.Hide();
  }
}

// The bar slides down into view and back up, and fades while the bonus buttons show.
TEST_F(EnvProgressHudTest, TheBarSlidesInAndOutAndFadesForTheButtons) {
  Open();
  HudEnvProgress& bar = Hud().EnvProgress();
  engine::ui::Widget* panel = Hud().Screen()->Find("env_progress_holder/env_progress");
  ASSERT_NE(panel, nullptr);
  Hud().ShowEnvProgress("icon_map_fernholm", "Env_Fernholm");
  EXPECT_NEAR(panel->position.y, HudEnvProgress::kHiddenHeight, 1.0f);
  ui_->AdvanceFor(0.6f);
  EXPECT_NEAR(panel->position.y, HudEnvProgress::kShownHeight, 0.01f);
  Hud().FadeOutEnvProgress();
  ui_->AdvanceFor(0.3f);
  EXPECT_NEAR(panel->alpha, HudEnvProgress::kFadedAlpha, 0.01f);
  Hud().FadeInEnvProgress();
  ui_->AdvanceFor(0.3f);
  EXPECT_NEAR(panel->alpha, 1.0f, 0.01f);
  Hud().HideEnvProgress();
  EXPECT_FALSE(bar.showingEnvProgress());
  ui_->AdvanceFor(0.25f);
  EXPECT_TRUE(ui_->IsShown("hud/env_progress_holder/env_progress")) << "it slides away first";
  ui_->AdvanceFor(0.35f);
  EXPECT_FALSE(ui_->IsShown("hud/env_progress_holder/env_progress"));
}

}  // namespace
