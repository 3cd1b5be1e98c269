#pragma once

#include <memory>

#include "engine/ui/ui_test_driver.h"
#include "game/binding_fixture.h"
#include "game/window_session.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "ui/ui_in_game_view_controller_qix.h"
#include "ui/ui_confirm_dialog_qix.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_reward_dialog_qix.h"
#include "ui/ui_objectives_view_controller_qix.h"
#include "ui/ui_settings_view_controller_qix.h"
#include "ui/ui_stat_view_controller_qix.h"
#include "ui/ui_world_of_qix_view_controller_qix.h"

// The window's game without a window, on a private data folder, with the menu screens and
// the manager's dialogs on the game's interface root, driven by widget path.
class MenusTest : public BindingTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  struct Game {
    std::unique_ptr<game::WindowSession> session;
    std::unique_ptr<UIManagerQix> manager;
    std::unique_ptr<UISettingsViewControllerQix> settings;
    std::unique_ptr<UIStatViewControllerQix> stats;
    std::unique_ptr<UIWorldOfQixViewControllerQix> world;
    std::unique_ptr<UIObjectivesViewControllerQix> objectives;
    std::unique_ptr<engine::ui::UiTestDriver> ui;

    GameController& Controller() { return *session->Driver().Controller(); }
    GamePlayer& Runner() { return *session->Driver().Player(); }
    void Frames(int count) {
      for (int i = 0; i < count; ++i) session->StepFrame(kDt);
    }
    ~Game() {
      objectives.reset();
      world.reset();
      stats.reset();
      settings.reset();
      manager.reset();
      session.reset();
    }
  };

  std::unique_ptr<Game> Open(game::GameOptions options) {
    auto g = std::make_unique<Game>();
    g->session = std::make_unique<game::WindowSession>(std::move(options), false);
    g->session->Start();
    engine::ui::UiRoot& root = g->session->Ui();
    g->manager = std::make_unique<UIManagerQix>(root);
    g->settings = std::make_unique<UISettingsViewControllerQix>(root);
    g->stats = std::make_unique<UIStatViewControllerQix>(root);
    g->world = std::make_unique<UIWorldOfQixViewControllerQix>(root);
    g->objectives = std::make_unique<UIObjectivesViewControllerQix>(root);
    g->ui = std::make_unique<engine::ui::UiTestDriver>(root);
    return g;
  }
  std::unique_ptr<Game> Open(std::uint32_t seed = 3) { return Open(Options(seed)); }

  // The runner falls, the save-me offer is declined and the run-over panel opens: the run is
  // folded into the profile and saved.
  static void FinishRun(Game& g) {
    g.Frames(120);
    g.Runner().Kill(DeathTypes::Fall, 0.0f);
    for (int i = 0; i < 600 && !g.session->Hud().IsResurrectMenuShowing(); ++i) g.Frames(1);
    ASSERT_TRUE(g.session->Hud().IsResurrectMenuShowing());
    ASSERT_TRUE(g.ui->Click("hud/resurrect_menu/decline"));
    ASSERT_TRUE(g.session->Hud().IsRunOverShowing());
  }
  static void RunAgain(Game& g) {
    ASSERT_TRUE(g.ui->Click("hud/run_over/run_again"));
    g.Frames(2);
  }
};
