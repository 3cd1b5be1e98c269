#pragma once

#include "engine/ui/ui_test_driver.h"
#include "game/window_session.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_post_game_view_controller_qix.h"

namespace postrun {

constexpr float kStep = 1.0f / 60.0f;

// The post-run pages run at the speed-up until their bottom panel has come in; false when
// the screen is not showing or the pages never end.
inline bool RunPagesToTheEnd(game::WindowSession& s, engine::ui::UiTestDriver& ui, int limit = 4000) {
  UIPostGameViewControllerQix* post = s.Screens().postGameVC.get();
  if (post == nullptr || !post->IsShowing()) return false;
  ui.Click("post_game/speed_up_button");
  for (int i = 0; i < limit && !post->IsBottomPanelShown(); ++i) s.StepFrame(kStep);
  // The panel slides in on the game's clock, back at its own pace.
  for (int i = 0; i < 30; ++i) s.StepFrame(kStep);
  return post->IsBottomPanelShown();
}

// From a declined run to the next one: the pages to their end, then play.
inline bool PlayAgain(game::WindowSession& s, engine::ui::UiTestDriver& ui) {
  if (!RunPagesToTheEnd(s, ui)) return false;
  if (!ui.Click("post_game/bottom_panel/play_button")) return false;
  s.StepFrame(kStep);
  return true;
}

}  // namespace postrun
