#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/ui_test_driver.h"
#include "game/binding_fixture.h"
#include "game/window_session.h"
#include "localisation/localization.h"
#include "objectives/objectives_context.h"
#include "ui/ui_in_game_view_controller_qix.h"

namespace {

// A challenge completed during a run is announced by the HUD's pop-up banner, after any
// banner already showing, in the player's language; once the game is over nothing is.
class ObjectivePopupTest : public BindingTest {};

TEST_F(ObjectivePopupTest, ACompletedChallengeSlidesTheBannerDown) {
  auto session = std::make_unique<game::WindowSession>(Options(3, 0), false);
  session->Start();
  engine::ui::UiTestDriver ui(session->Ui());
  const auto seconds = [&](float s) {
    for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) session->StepFrame(1.0f / 60.0f);
  };
  seconds(1.0f);
  ASSERT_TRUE(ObjectivesContext::Shared().showPopup) << "bound by the window's game";
  PopupNotification& popup = session->Hud().Popup();
  popup.ShowQueued("first", false);
  ObjectivesContext::Shared().showPopup("icon_objectives_activity", "Msg_ActivityChallCompleted");
  seconds(0.5f);
  EXPECT_EQ(ui.Text("hud/popup_banner/popup_label"), "first");
  seconds(2.5f);
  EXPECT_TRUE(ui.IsShown("hud/popup_banner"));
  EXPECT_EQ(ui.Text("hud/popup_banner/popup_label"), Localization::SharedInstance().Get("Msg_ActivityChallCompleted"));
  session->Quit();
  EXPECT_FALSE(ObjectivesContext::Shared().showPopup);
}

}  // namespace
