#pragma once

#include <memory>

#include "engine/ui/ui_test_driver.h"
#include "game/binding_fixture.h"
#include "game/window_session.h"
#include "postrun/post_run_steps.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "ui/ui_in_game_view_controller_qix.h"
#include "ui/ui_confirm_dialog_qix.h"
#include "ui/ui_main_menu_view_controller_qix.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_reward_dialog_qix.h"
#include "ui/ui_objectives_view_controller_qix.h"
#include "ui/ui_settings_view_controller_qix.h"
#include "ui/ui_stat_view_controller_qix.h"
#include "ui/ui_world_of_qix_view_controller_qix.h"

// The window's game without a window, on a private data folder, straight in its first run,
// with the screen manager's menu screens and dialogs on the game's interface root, driven by
// widget path.
class MenusTest : public BindingTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  struct Game {
    std::unique_ptr<game::WindowSession> session;
    UIManagerQix* manager = nullptr;
    UISettingsViewControllerQix* settings = nullptr;
    UIStatViewControllerQix* stats = nullptr;
    UIWorldOfQixViewControllerQix* world = nullptr;
    UIObjectivesViewControllerQix* objectives = nullptr;
    std::unique_ptr<engine::ui::UiTestDriver> ui;

    GameController& Controller() { return *session->Driver().Controller(); }
    GamePlayer& Runner() { return *session->Driver().Player(); }
    void Frames(int count) {
      for (int i = 0; i < count; ++i) session->StepFrame(kDt);
    }
  };

  std::unique_ptr<Game> Open(game::GameOptions options) {
    auto g = std::make_unique<Game>();
    g->session = std::make_unique<game::WindowSession>(std::move(options), false);
    if (content != nullptr) g->session->UseContentDelivery(content);
    g->session->Start();
    engine::ui::UiRoot& root = g->session->Ui();
    g->manager = &g->session->Screens();
    g->settings = g->manager->settingsVC.get();
    g->stats = g->manager->statsVC.get();
    g->world = g->manager->worldOfQixVC.get();
    g->objectives = g->manager->ObjectivesVC.get();
    g->ui = std::make_unique<engine::ui::UiTestDriver>(root);
    return g;
  }
  std::unique_ptr<Game> Open(std::uint32_t seed = 3) { return Open(Options(seed)); }

  // What the screens ask of content delivery, when a test hands its own; else the session's.
  ContentDeliveryStatus* content = nullptr;

  // The runner falls, the save-me offer is declined and the run-over panel opens: the run is
  // folded into the profile and saved.
  static void FinishRun(Game& g) {
    g.Frames(120);
    g.Runner().Kill(DeathTypes::Fall, 0.0f);
    for (int i = 0; i < 600 && !g.session->Hud().IsResurrectMenuShowing(); ++i) g.Frames(1);
    ASSERT_TRUE(g.session->Hud().IsResurrectMenuShowing());
    ASSERT_TRUE(g.ui->Click("hud/resurrect_menu/decline"));
    ASSERT_TRUE(g.manager->postGameVC->IsShowing());
  }
  static void RunAgain(Game& g) {
    ASSERT_TRUE(postrun::PlayAgain(*g.session, *g.ui));
    g.Frames(2);
  }
};
