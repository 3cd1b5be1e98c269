/*
 * Checks which text the popup banner shows for a turn sign and for an environment change. The
 * first test enters hand-linked pieces on a bare PopupNotification; the second runs a whole window
 * session and raises the switcher's static event. In both, time is stepped between the trigger and
 * the reading of ShownText.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/binding_fixture.h"
#include "engine/ui/label.h"
#include "game/window_session.h"
#include "localisation/localization.h"
#include "run/environment_set_switcher.h"
#include "run/run_piece.h"
#include "track/environment_set_manager.h"
#include "ui/popup_notification.h"
#include "ui/ui_in_game_view_controller_qix.h"

namespace {

// A piece of track as the banner sees it: its type, the next pieces and its sign.
class SignPiece : public RunPiece {
 public:
  PieceType type = PieceType::kTPStraight;
  // Neither link owns its piece. The table test points them at pieces on its own stack, which live
  // for one pass of the loop.
  RunPiece* next = nullptr;
  RunPiece* alternate = nullptr;
  // The sign: 1 reads as left, -1 as right and 0 as no sign.
  int side = 0;
  int destination = -1;

  PieceType TrackType() const override { return type; }
  int TunnelBranchSide() const override { return side; }
  int TransitionTunnelDestinationId() const override { return destination; }
  RunPiece* NextTrackPiece() const override { return next; }
  RunPiece* Alternate_NextTrackPiece() const override { return alternate; }
  RunPiece* PreviousTrackPiece() const override { return nullptr; }
  int PieceIndex() const override { return 0; }
  bool IsTutorialPiece() const override { return false; }
  void SetTutorialPiece(bool) override {}
  bool IsTurnLeft() const override { return false; }
  bool IsTurnRight() const override { return false; }
  bool IsSlightLeft() const override { return false; }
  bool IsSlightRight() const override { return false; }
  bool IsJunction() const override { return type == PieceType::kTPEnvSetJunction; }
  bool IsObstacle() const override { return false; }
  bool IsJumpOver() const override { return false; }
  bool IsSlideUnder() const override { return false; }
  bool IsGap() const override { return false; }
  bool IsStumble() const override { return false; }
  bool IsBalloon() const override { return false; }
  bool IsTransitionTunnel() const override { return false; }
  bool IsZipLine() const override { return false; }
  bool IsStairs() const override { return false; }
  const std::vector<glm::vec3>& GeneratedPath() override { return path_; }
  const std::vector<glm::vec3>& Alternate_GeneratedPath() override { return path_; }
  bool UseAlternatePath() const override { return false; }
  void SetUseAlternatePath(bool) override {}
  float EstimatedPathLength() const override { return 10.0f; }
  int VertCount() const override { return 0; }
  int TriCount() const override { return 0; }
  void SetLastTurnType(int) override {}
  void SetCurrentSegment(int) override {}
  void SetCurrentSegmentAndSkipLogic(int) override {}
  bool CloseEnoughToTurn(const glm::vec3&, float) const override { return false; }

 private:
  // Stays empty. It is a member because both path getters return a reference that must outlive the
  // call.
  std::vector<glm::vec3> path_;
};

// The junction's turn sign: announced only for a set junction next with a sign whose
// tunnel branch leads to a set that exists.
TEST(PopupTurnSign, AnnouncesOnlyASignedJunctionToAKnownSet) {
  struct Case {
    const char* what;
    PieceType nextType;
    int side;
    int destination;
    const char* shown;
  };
  // With side 1 and destination 2 the title lookup gives "Dark Forest", so the banner reads "Turn
  // left for Dark Forest". Destination 99 gives an empty title and the sign is dropped. An empty
  // expected text means nothing may be shown.
  const Case cases[] = {
      {"left to a known set", PieceType::kTPEnvSetJunction, 1, 2, "Turn left for Dark Forest"},
      {"right to a known set", PieceType::kTPEnvSetJunction, -1, 2, "Turn right for Dark Forest"},
      {"no sign", PieceType::kTPEnvSetJunction, 0, 2, ""},
      {"an unknown set", PieceType::kTPEnvSetJunction, 1, 99, ""},
      {"not a set junction", PieceType::kTPStraight, 1, 2, ""},
  };
  const auto titleOf = [](int id) { return id == 2 ? std::string("Dark Forest") : std::string(); };
  for (const Case& c : cases) {
    // Built anew for each case, so a text from one row can't linger into the next. The popup takes
    // a pointer to this widget, so the widget is declared first and destroyed last.
    engine::ui::Widget banner(engine::ui::WidgetType::Panel, "popup_banner");
    banner.Add<engine::ui::Label>("popup_label");
    PopupNotification popup(&banner);
    SignPiece entered, junction, tunnelBranch;
    entered.next = &junction;
    junction.type = c.nextType;
    junction.side = c.side;
    junction.alternate = &tunnelBranch;
    tunnelBranch.destination = c.destination;
    popup.OnPieceEntered(&entered, titleOf);
    for (int i = 0; i < 30; ++i) popup.Step(1.0f / 60.0f, 0.0f);
    EXPECT_EQ(popup.ShownText(), c.shown) << c.what;
  }
}

class EnvPopupTest : public BindingTest {};

// In the window's game the switcher's states reach the banner: the tunnel ahead, then the
// set arrived in, one after the other.
TEST_F(EnvPopupTest, TheBannerAnnouncesTheTunnelAndTheArrival) {
  game::WindowSession session(Options(3, 0), false);
  session.Start();
  for (int i = 0; i < 30; ++i) session.StepFrame(1.0f / 60.0f);
  const EnvironmentSetManager& sets = EnvironmentSetManager::SharedInstance();
  // Ends as the last local set that isn't the current one, or stays -1 when there is no other,
  // which the assertion below stops on.
  int destination = -1;
  for (int id : sets.LocalIds()) {
    if (id != sets.CurrentEnvironmentSetId()) destination = id;
  }
  ASSERT_GE(destination, 0);
  const std::string title = Localization::SharedInstance().Get(sets.ForId(destination).Title);
  // Both states are raised before another frame runs, so the arrival text has to wait behind the
  // tunnel text.
  EnvironmentSetSwitcher::onEnvironmentStateChangeEvent.Raise(SwitchState::waitingToBeAbleToDeletePools, destination);
  EnvironmentSetSwitcher::onEnvironmentStateChangeEvent.Raise(SwitchState::finished, destination);
  PopupNotification& popup = session.Hud().Popup();
  std::vector<std::string> shown;
  // 600 frames are ten seconds, room for both texts in turn. A text stays up for many frames, so
  // it is recorded when it differs from the last one, and blank gaps are skipped.
  for (int i = 0; i < 600; ++i) {
    session.StepFrame(1.0f / 60.0f);
    const std::string text = popup.ShownText();
    if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Entering " + title, "Welcome to " + title}));
}

}  // namespace
