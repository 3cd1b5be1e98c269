#include <memory>

#include "binding_fixture.h"
#include "game/window_session.h"
#include "profile/settings.h"
#include "ui/ui_manager_qix.h"

namespace {

// Content delivery exists only while playing with an asset server configured; the screens
// of a window then ask it, and without a server they keep the built-in stand-in.
class SessionContentTest : public BindingTest {};

struct SessionCase {
  const char* name;
  const char* server;
  game::GameSession::Mode mode;
  bool created;
};

TEST_F(SessionContentTest, ContentDeliveryStartsOnlyWhenPlayingWithAServer) {
  const SessionCase cases[] = {
      {"no server", "", game::GameSession::Mode::Play, false},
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
    ASSERT_EQ(content != nullptr, served);
    if (served) EXPECT_EQ(&window->Screens().Content(), &content->Status());
    window->Quit();
  }
}

}  // namespace
