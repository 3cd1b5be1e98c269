#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_test_driver.h"
#include "game/binding_fixture.h"
#include "game/window_session.h"
#include "notifications/distance_milestones.h"
#include "run/game_controller.h"
#include "ui/popup_notification.h"
#include "ui/ui_in_game_view_controller_qix.h"

namespace {

// The milestones a run announces as its distance grows, step by step or by a leap.
TEST(DistanceMilestonesTable, AnnouncesEarlyAndLateStepsAndOnlyTheHighestAfterALeap) {
  struct Case {
    const char* what;
    std::vector<int> distances;
    std::vector<int> announced;
  };
  std::vector<int> everyMetre;
  for (int d = 0; d <= 3000; ++d) everyMetre.push_back(d);
  const Case cases[] = {
      {"a steady run", everyMetre, {250, 500, 750, 1000, 1500, 2000, 2500, 3000}},
      {"1249 is still early, 1250 is not announced", {1000, 1249, 1250, 1499}, {1000}},
      {"a leap announces the highest reached", {10, 2700, 2800, 3100}, {2500, 3000}},
      {"a leap inside the early steps", {100, 800}, {750}},
  };
  for (const Case& c : cases) {
    DistanceMilestones milestones;
    std::vector<int> announced;
    for (int d : c.distances) {
      if (auto m = milestones.Reached(d)) announced.push_back(*m);
    }
    EXPECT_EQ(announced, c.announced) << c.what;
  }
}

TEST(PopupNotificationText, TurnsBackslashNIntoLineBreaks) {
  EXPECT_EQ(PopupNotification::WithLineBreaks("Entering\\nFernholm"), "Entering\nFernholm");
  EXPECT_EQ(PopupNotification::WithLineBreaks("ends with \\"), "ends with \\");
}

class PopupInRunTest : public BindingTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  void Frames(int count) {
    for (int i = 0; i < count; ++i) session_->StepFrame(kDt);
  }
  // Frames until the banner shows a text (at most `limit`); the text, or "" when none came.
  std::string NextBanner(int limit) {
    for (int i = 0; i < limit; ++i) {
      Frames(1);
      if (ui_->IsShown("hud/popup_banner") && session_->Hud().Popup().IsShowing()) return ui_->Text("hud/popup_banner/popup_label").value_or("");
    }
    return "";
  }
  std::unique_ptr<game::WindowSession> session_;
  std::unique_ptr<engine::ui::UiTestDriver> ui_;
};

// In a played run the banner comes down with the milestone, stays its two seconds, goes; a
// leap of the distance brings one banner for the highest milestone, and a new run counts
// from the start again.
TEST_F(PopupInRunTest, TheBannerAnnouncesMilestonesOneAtATime) {
  session_ = std::make_unique<game::WindowSession>(Options(3, 0), false);
  session_->Start();
  ui_ = std::make_unique<engine::ui::UiTestDriver>(session_->Ui());
  GameController& controller = *session_->Driver().Controller();
  Frames(60);
  controller.ManipulateDistance(260);
  EXPECT_EQ(NextBanner(120), "250m");
  PopupNotification& popup = session_->Hud().Popup();
  // Shown for its time, then gone.
  Frames(static_cast<int>((PopupNotification::timeOut + 0.5f) / kDt));
  EXPECT_FALSE(popup.IsShowing());
  controller.ManipulateDistance(2500);
  EXPECT_EQ(NextBanner(120), "2500m");
  Frames(static_cast<int>((PopupNotification::timeOut + 1.0f) / kDt));
  EXPECT_FALSE(popup.IsShowing()) << "nothing else queued after the leap";
  EXPECT_EQ(popup.Milestones().MessageBoardLastDistance, 2500);
  session_->Hud().PrepareForRun();
  EXPECT_EQ(popup.Milestones().MessageBoardLastDistance, 0);
}

// Texts that arrive together wait their turn.
TEST_F(PopupInRunTest, QueuedTextsShowOneAfterAnother) {
  session_ = std::make_unique<game::WindowSession>(Options(3, 0), false);
  session_->Start();
  ui_ = std::make_unique<engine::ui::UiTestDriver>(session_->Ui());
  Frames(30);
  PopupNotification& popup = session_->Hud().Popup();
  popup.ShowQueued("first", false);
  popup.ShowQueued("second", false);
  EXPECT_EQ(NextBanner(60), "first");
  Frames(static_cast<int>(PopupNotification::timeOut / kDt));
  EXPECT_EQ(popup.ShownText(), "first");
  std::string next;
  for (int i = 0; i < 120 && next != "second"; ++i) {
    Frames(1);
    next = popup.ShownText();
  }
  EXPECT_EQ(next, "second");
}

}  // namespace
