#include <memory>

#include "binding_fixture.h"
#include "game/window_session.h"
#include "profile/settings.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_okay_dialog_qix.h"
#include "engine/ui/ui_test_driver.h"
#include "localisation/localization.h"

namespace {

// Content delivery exists while playing (stored downloads mount with or without a server); with
// an asset server configured the screens of a window ask it, without one they keep the
// built-in stand-in.
class SessionContentTest : public BindingTest {};

struct SessionCase {
  const char* name;
  const char* server;
  game::GameSession::Mode mode;
  bool created;
};

TEST_F(SessionContentTest, ContentDeliveryStartsOnlyWhenPlayingWithAServer) {
  const SessionCase cases[] = {
      {"no server (stored downloads still mount)", "", game::GameSession::Mode::Play, true},
      {"a server, playing", "http://127.0.0.1:9", game::GameSession::Mode::Play, true},
      {"a server, looking at the profile", "http://127.0.0.1:9", game::GameSession::Mode::Inspect, false},
  };
  for (const SessionCase& c : cases) {
    SCOPED_TRACE(c.name);
    EndProcess();
    Settings::SetString("pyx-server", c.server);
    game::GameSession session;
    session.StartUp(c.mode);
    EXPECT_EQ(session.Content() != nullptr, c.created);
    if (session.Content() != nullptr) EXPECT_EQ(session.Content()->Served(), std::string(c.server).size() > 0);
    session.Quit();
    EXPECT_EQ(session.Content(), nullptr) << "content delivery ends with the session";
  }
}

TEST_F(SessionContentTest, TheWindowsScreensAskTheSessionsContentDelivery) {
  for (const bool served : {false, true}) {
    SCOPED_TRACE(served);
    EndProcess();
    Settings::SetString("pyx-server", served ? "http://127.0.0.1:9" : "");
    auto window = std::make_unique<game::WindowSession>(Options(3), false);
    window->StartOnHub();
    game::ContentServices* content = window->Session().Content();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->Served(), served);
    EXPECT_EQ(&window->Screens().Content() == &content->Status(), served) << "without a server the screens keep their stand-in";
    window->Quit();
  }
}

TEST_F(SessionContentTest, AnAssetServerThatCannotBeReachedShowsTheDownloadError) {
  Settings::SetString("pyx-server", "http://127.0.0.1:9");  // the discard port: nothing listens
  auto window = std::make_unique<game::WindowSession>(Options(3), false);
  window->StartOnHub();
  const engine::ui::UiTestDriver ui(window->Ui());
  const std::string error = Localization::SharedInstance().Get("Msg_DownloadFailLong");
  // A fresh profile's welcome toast may follow in the same dialog: the error shows first.
  bool shown = false;
  for (int frame = 0; frame < 600 && !shown; ++frame) {
    window->Session().Content()->Http().Wait(2);
    window->StepFrame(1.0f / 60.0f);
    shown = window->Screens().okayDialog->IsOpen() && ui.Text("okay_dialog/message") == error;
  }
  EXPECT_TRUE(shown);
  EXPECT_FALSE(window->Screens().Content().IsAssetListPresent());
  window->Quit();
}

}  // namespace
