/*
 * Opens a windowless game session and reads HUD labels by path to check that a language switch
 * reaches the screen and outlives the session. The choice passes from one session to the next
 * through the player's saved preferences. For that reason the first test closes its session, ends
 * the process state and opens a second session that is given no language.
 */
#include <memory>

#include "binding_fixture.h"
#include "engine/device_info.h"
#include "engine/player_prefs.h"
#include "engine/ui/ui_test_driver.h"
#include "game/window_session.h"
#include "localisation/localization.h"
#include "run/game_controller.h"
#include "ui/ui_in_game_view_controller_qix.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The window's game without a window, switching languages as a player would.
class WindowLanguageTest : public BindingTest {
 protected:
  // The system language is shared by the whole process, so it is put back before another test can
  // inherit it.
  ~WindowLanguageTest() override { engine::DeviceInfo::Reset(); }

  std::unique_ptr<game::WindowSession> Open(std::string language = {}) {
    game::GameOptions options = Options(5);
    options.language = std::move(language);
    auto session = std::make_unique<game::WindowSession>(options, false);
    session->Start();
    return session;
  }
  static void Frames(game::WindowSession& s, int n) {
    for (int i = 0; i < n; ++i) s.StepFrame(kDt);
  }
};

TEST_F(WindowLanguageTest, TheHudFollowsASwitchMidRunAndTheNextStartKeepsIt) {
  auto session = Open();
  engine::ui::UiTestDriver ui(session->Ui());
  Frames(*session, 30);
  session->Hud().OnPause();
  EXPECT_EQ(ui.Text("hud/pause_panel/title"), "Paused");
  EXPECT_EQ(ui.Text("hud/pause_panel/unpause/label"), "Resume");

  Localization::SharedInstance().CycleLanguages();  // the settings button: English -> French
  // The pause panel stays open across the switch, so text already on screen has to change.
  Frames(*session, 1);
  EXPECT_EQ(ui.Text("hud/pause_panel/title"), "Pause");
  EXPECT_EQ(ui.Text("hud/pause_panel/unpause/label"), "Reprendre");
  session->Hud().Unpause();
  Frames(*session, 240);
  // Numbers keep being written by the HUD, in the new language's words.
  EXPECT_EQ(ui.Text("hud/distance_label"),
            std::to_string(static_cast<int>(session->Driver().Controller()->DistanceTraveled)) + " m");
  session->Quit();
  session.reset();

  EndProcess();
  // With the device set to English, French in the next session can only come from the saved
  // choice.
  engine::DeviceInfo::SetSystemLanguage("English");
  session = Open();
  engine::ui::UiTestDriver next(session->Ui());
  session->Hud().OnPause();
  EXPECT_EQ(next.Text("hud/pause_panel/title"), "Pause");
}

TEST_F(WindowLanguageTest, AskedForChineseTheHudSpeaksChineseAndKeepsTheChoice) {
  auto session = Open("Chinese_Simplified");
  engine::ui::UiTestDriver ui(session->Ui());
  session->Hud().OnPause();
  EXPECT_EQ(ui.Text("hud/pause_panel/title"), "\xE6\x9A\x82\xE5\x81\x9C");  // 暂停
  EXPECT_EQ(engine::PlayerPrefs::GetString(Localization::kLanguageKey), "Chinese_Simplified");
}

}  // namespace
