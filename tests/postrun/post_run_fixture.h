#pragma once

#include <memory>
#include <string_view>

#include "engine/player_prefs.h"
#include "engine/ui/ui_test_driver.h"
#include "game/binding_fixture.h"
#include "game/window_session.h"
#include "postrun/post_run_steps.h"
#include "run/death_types.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "ui/advert_choice.h"
#include "ui/ui_in_game_view_controller_qix.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_post_game_view_controller_qix.h"

// The window's game without a window, straight in a run, driven by widget path.
class PostRunTest : public BindingTest {
 protected:
  struct Game {
    std::unique_ptr<game::WindowSession> session;
    std::unique_ptr<engine::ui::UiTestDriver> ui;
    GameController& Controller() { return *session->Driver().Controller(); }
    GamePlayer& Runner() { return *session->Driver().Player(); }
    UIPostGameViewControllerQix& Post() { return *session->Screens().postGameVC; }
    void Frames(int count) {
      for (int i = 0; i < count; ++i) session->StepFrame(postrun::kStep);
    }
    template <typename Pred>
    bool FramesUntil(Pred done, int limit = 600) {
      for (int i = 0; i < limit && !done(); ++i) session->StepFrame(postrun::kStep);
      return done();
    }
    // The runner falls and the run gets as far as its save-me offer.
    bool DieAndReachOffer() {
      Runner().Kill(DeathTypes::Fall, 0.0f);
      return FramesUntil([this] { return session->Hud().IsResurrectMenuShowing(); });
    }
    // The run resumed from a save-me has come back through its countdown.
    bool BackInTheRun() {
      return FramesUntil([this] { return !Controller().IsInCountdown && !Controller().IsPaused; });
    }
  };

  std::unique_ptr<Game> Open(std::uint32_t seed = 3) {
    auto g = std::make_unique<Game>();
    g->session = std::make_unique<game::WindowSession>(Options(seed), false);
    g->session->Start();
    g->ui = std::make_unique<engine::ui::UiTestDriver>(g->session->Ui());
    return g;
  }
};

// An advertising side with a rewarded video; a video watched to its end writes "CR".
class VideoAdverts : public AdvertChoice {
 public:
  void AfterMenuButton(std::string_view) override {}
  void AtMoment(AdvertMoment) override {}
  bool IsRewardedVideoReady() const override { return ready; }
  void ShowRewardedVideo(RewardedVideo) override {
    ++shown;
    if (finishes) engine::PlayerPrefs::SetInt("CR", 1);
  }
  bool ready = true;
  bool finishes = true;
  int shown = 0;
};
