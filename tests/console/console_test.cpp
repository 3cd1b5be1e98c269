/*
 * Drives a whole window session frame by frame to check the developer console and the frame rate
 * display, and checks the log ring by itself. A typed command goes through the widget path
 * "console/input", a frame is stepped, and the effect is read from the console's log, the player's
 * balances, Settings or the run controller. Settings is shared state, so the fixture resets it
 * around each test. Tests call Open() first, since the session and the UI driver do not exist
 * before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/log_ring.h"
#include "engine/ui/ui_test_driver.h"
#include "game/binding_fixture.h"
#include "game/window_session.h"
#include "profile/settings.h"
#include "run/game_controller.h"
#include "run/run_environment_switch.h"
#include "track/environment_set_manager.h"
#include "ui/debug_console.h"
#include "ui/frame_rate_display.h"

namespace {

TEST(LogRingTest, KeepsTheLastLinesAndPassesEveryLineOn) {
  std::vector<std::string> passed;
  const engine::LogSink::Writer before =
      engine::LogSink::SetWriter([&](engine::LogLevel, std::string_view line) { passed.emplace_back(line); });
  {
    // The inner block ends the ring's life before the saved writer is put back at the end of the
    // test.
    engine::LogRing ring(3);
    for (int i = 0; i < 5; ++i) engine::LogSink::Write(engine::LogLevel::Log, "line " + std::to_string(i));
    const std::vector<std::string> recent = ring.Recent(10);
    ASSERT_EQ(recent.size(), 3u);
    // Looks for the text inside the line, so a time stamp in front of it does not matter.
    EXPECT_NE(recent.front().find("line 2"), std::string::npos);
    EXPECT_NE(recent.back().find("line 4"), std::string::npos);
    EXPECT_EQ(ring.Recent(1).size(), 1u);
  }
  EXPECT_EQ(passed.size(), 5u);
  engine::LogSink::SetWriter(before);
}

// The console of the window's game, driven by widget path as a developer types.
class ConsoleTest : public BindingTest {
 protected:
  // Reset both before and after, so that a switch set in one test cannot reach the next one or be
  // inherited from an earlier one.
  void SetUp() override { Settings::ResetForTests(); }
  void TearDown() override { Settings::ResetForTests(); }

  void Open() {
    session_ = std::make_unique<game::WindowSession>(Options(3, 0), false);
    session_->Start();
    ui_ = std::make_unique<engine::ui::UiTestDriver>(session_->Ui());
    // A fixed list in place of the real screens gives the screens command a known answer.
    session_->Console().screenNames = [] { return std::vector<std::string>{"hub", "store"}; };
    // Half a second of game time at 60 frames a second, so that the tests start from a running
    // session.
    for (int i = 0; i < 30; ++i) session_->StepFrame(1.0f / 60.0f);
  }
  // Types the line and submits it; the console's shown log after it.
  std::string Run(const std::string& line) {
    EXPECT_TRUE(ui_->Type("console/input", line)) << line;
    EXPECT_TRUE(ui_->Enter("console/input")) << line;
    // The log is read after one more frame. Game time moves on with each command, which matters to
    // checks on a moving value such as the distance.
    session_->StepFrame(1.0f / 60.0f);
    return ui_->Text("console/log").value_or("");
  }
  // Needs a session with a controller: call it only after Open(), as both pointers are
  // dereferenced unchecked.
  GameController& Controller() { return *session_->Driver().Controller(); }

  std::unique_ptr<game::WindowSession> session_;
  std::unique_ptr<engine::ui::UiTestDriver> ui_;
};

TEST_F(ConsoleTest, StaysShutWhileTheSettingIsOff) {
  Open();
  const int coins = Player().coinCount;
  EXPECT_FALSE(session_->Console().Open());
  EXPECT_FALSE(ui_->IsShown("console"));
  EXPECT_FALSE(ui_->Type("console/input", "coins 100"));
  // Execute skips the input widget, so this shows that the setting guards the command itself and
  // not just the way to type it.
  session_->Console().Execute("coins 100");
  EXPECT_EQ(Player().coinCount, coins);
  // Turned off while open, it closes.
  Settings::SetBool(DebugConsole::kSettingKey, true);
  ASSERT_TRUE(session_->Console().Open());
  Settings::SetBool(DebugConsole::kSettingKey, false);
  // The open console notices the changed setting during a frame, so one is stepped before looking.
  session_->StepFrame(1.0f / 60.0f);
  EXPECT_FALSE(ui_->IsShown("console"));
}

TEST_F(ConsoleTest, EachCommandDoesWhatItSays) {
  Settings::SetBool(DebugConsole::kSettingKey, true);
  Open();
  ASSERT_TRUE(session_->Console().Open());
  ASSERT_TRUE(ui_->IsShown("console"));
  // The starting balances are remembered rather than assumed, and later checks compare against
  // them.
  const int coins = Player().coinCount;
  const int gems = Player().specialCurrencyCount;

  Run("coins 250");
  EXPECT_EQ(Player().coinCount, coins + 250);
  Run("gems 3");
  EXPECT_EQ(Player().specialCurrencyCount, gems + 3);
  Run("coins -5");
  Run("coins lots");
  EXPECT_EQ(Player().coinCount, coins + 250) << "refused amounts give nothing";

  Run("set test-console-key fernholm");
  EXPECT_EQ(Settings::GetString("test-console-key", ""), "fernholm");
  const std::string got = Run("get test-console-key");
  EXPECT_NE(got.find("test-console-key = fernholm"), std::string::npos) << got;
  // A switch set from the console reaches the game's switch readers.
  Run("set activate-quit-game-button false");
  // The default passed here is true, so false can only come from the value the console stored.
  EXPECT_FALSE(Settings::GetBool("activate-quit-game-button", true));
  EXPECT_NE(Run("get activate-quit-game-button").find("activate-quit-game-button = false"), std::string::npos);

  Run("distance 900");
  // The run goes on during the frame that Run steps, so the distance may be a little past 900 but
  // stays below 905.
  EXPECT_GE(Controller().DistanceTraveled, 900.0f);
  EXPECT_LT(Controller().DistanceTraveled, 905.0f);

  ASSERT_NE(Controller().EnvironmentSwitch, nullptr);
  const EnvironmentSetManager& sets = EnvironmentSetManager::SharedInstance();
  // The set already in use is refused, and the refusal must leave no request behind, or the next
  // check would pass for the wrong reason.
  EXPECT_NE(Run("transition " + std::to_string(sets.CurrentEnvironmentSetId())).find("cannot be reached"),
            std::string::npos);
  EXPECT_FALSE(Controller().EnvironmentSwitch->WantsNewSet());
  // Requests the first local set that is not the current one; one request is enough. With no other
  // set the loop checks nothing.
  for (int id : sets.LocalIds()) {
    if (id == sets.CurrentEnvironmentSetId()) continue;
    EXPECT_NE(Run("transition " + std::to_string(id)).find("requested"), std::string::npos);
    EXPECT_TRUE(Controller().EnvironmentSwitch->WantsNewSet());
    break;
  }

  EXPECT_NE(Run("screens").find("hub, store"), std::string::npos);
  EXPECT_NE(Run("warp 9").find("unknown command warp"), std::string::npos);

  // The gift was saved: a new launch has it.
  session_.reset();
  ui_.reset();
  // The old session and driver are gone by now, so the balances read after the next Open() come
  // from the save and not from live objects.
  EndProcess();
  Open();
  EXPECT_EQ(Player().coinCount, coins + 250);
  EXPECT_EQ(Player().specialCurrencyCount, gems + 3);
}

// The window's keys, fed as the window feeds them: F1 and the backquote open and close the
// console only with the setting on, Esc closes it, F2 shows the frame rate; while open the
// console has the keyboard.
TEST_F(ConsoleTest, TheKeysOpenTheConsoleOnlyWithTheSettingOn) {
  Open();
  bool consoleHasKeys = false;
  // The hook runs ahead of each frame and keeps the latest answer of DeveloperKeys, which tells
  // whether the console holds the keyboard.
  session_->beforeFrame = [&](int) { consoleHasKeys = session_->DeveloperKeys(engine::Input::Shared()); };
  // One frame with the key down and one with it up, so the next press of the same key counts as a
  // new one.
  const auto press = [&](engine::KeyCode key) {
    engine::Input::Shared().FeedKey(key, true);
    session_->StepFrame(1.0f / 60.0f);
    engine::Input::Shared().FeedKey(key, false);
    session_->StepFrame(1.0f / 60.0f);
  };
  // The steps build on each other: each starts with the console as the step before left it, so
  // their order matters. F1 opens it in the third step and the same key closes it in the fourth.
  struct Step {
    const char* what;
    bool settingOn;
    engine::KeyCode key;
    bool open;
  } steps[] = {
      {"F1 with the setting off", false, engine::KeyCode::F1, false},
      {"the backquote with the setting off", false, engine::KeyCode::BackQuote, false},
      {"F1 with the setting on", true, engine::KeyCode::F1, true},
      {"F1 again", true, engine::KeyCode::F1, false},
      {"the backquote", true, engine::KeyCode::BackQuote, true},
      {"Esc", true, engine::KeyCode::Escape, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Settings::SetBool(DebugConsole::kSettingKey, step.settingOn);
    press(step.key);
    EXPECT_EQ(ui_->IsShown("console"), step.open);
    EXPECT_EQ(session_->Console().IsOpen(), step.open);
  }
  press(engine::KeyCode::F1);
  session_->StepFrame(1.0f / 60.0f);
  EXPECT_TRUE(consoleHasKeys) << "the game's keys wait while it is open";
  press(engine::KeyCode::F2);
  EXPECT_TRUE(ui_->IsShown("frame_rate"));
  // The hook refers to the local consoleHasKeys, while session_ lives on until after the test
  // body, so it is cleared here.
  session_->beforeFrame = nullptr;
}

TEST_F(ConsoleTest, TheFrameRateShowsAveragesOfItsFrames) {
  Open();
  FrameRateDisplay& rate = session_->FrameRate();
  EXPECT_FALSE(ui_->IsShown("frame_rate")) << "off by default";
  rate.Toggle();
  EXPECT_TRUE(ui_->IsShown("frame_rate"));
  // Fills the whole averaging window, so earlier frames have no weight. The times are in seconds:
  // 1 / 0.02 is 50 fps, 0.002 is 2.00 ms and 0.005 is 5.00 ms.
  for (int i = 0; i < FrameRateDisplay::kAveragedFrames; ++i) rate.AddFrame(0.02, 0.002, 0.005);
  EXPECT_EQ(ui_->Text("frame_rate").value_or(""), "50.0 fps  logic 2.00 ms  draw 5.00 ms");
}

}  // namespace
