#include <memory>

#include "binding_fixture.h"
#include "game/window_session.h"
#include "profile/settings.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_okay_dialog_qix.h"
#include "engine/ui/ui_test_driver.h"
#include "localisation/localization.h"
#include "support/downloaded_worlds.h"
#include "track/environment_set_manager.h"
#include "ui/ui_world_of_qix_view_controller_qix.h"

namespace {

// Content delivery exists while playing (stored downloads mount with or without a server), and
// the screens of a window ask it either way.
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
    EXPECT_EQ(&window->Screens().Content(), &content->Status()) << "with or without a server";
    EXPECT_EQ(window->Screens().Content().HasContentServer(), served);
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

struct NoServerCase {
  const char* name;
  bool stored;  // the downloaded worlds lie in the data folder from an earlier download
};

// Without an asset server the screens tell the truth: a world not on the device shows as one to
// download, and asking for it says no server is set up; worlds downloaded earlier are there.
TEST_F(SessionContentTest, WithoutAServerTheWorldsScreenShowsWhatIsStoredAndSaysNoServerIsSetUp) {
  const NoServerCase cases[] = {{"nothing stored", false}, {"the worlds stored earlier", true}};
  for (const NoServerCase& c : cases) {
    SCOPED_TRACE(c.name);
    EndProcess();
    Settings::SetString("pyx-server", "");
    if (c.stored) ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
    auto window = std::make_unique<game::WindowSession>(Options(3), false);
    window->StartOnHub();
    engine::ui::UiTestDriver ui(window->Ui());
    UIManagerQix& screens = window->Screens();
    // The start-up prompts and a fresh profile's welcome go first.
    for (int frame = 0; frame < 600 && (screens.IsPromptSequenceInProgress() || screens.okayDialog->IsOpen()); ++frame) {
      if (screens.okayDialog->IsOpen()) ui.PressBack();
      window->StepFrame(1.0f / 60.0f);
    }
    Localization& words = Localization::SharedInstance();
    screens.ShowScreen(*screens.worldOfQixVC);
    screens.worldOfQixVC->ShowTab(UIWorldOfQixViewControllerQix::kEnvironmentsTab);
    window->StepFrame(1.0f / 60.0f);
    const auto& sets = EnvironmentSetManager::SharedInstance().BootstrapList();
    for (std::size_t i = 0; i < sets.size(); ++i) {
      const bool present = sets[i].Embedded || c.stored;
      EXPECT_EQ(screens.Content().IsSetAvailable(EnvironmentSetManager::SharedInstance().ForCode(sets[i].SetCode)->SetId), present);
      EXPECT_EQ(ui.Text("world/environments/list/cell" + std::to_string(i) + "/status"),
                words.Get(present ? "Lbl_Installed" : "Lbl_Download_Cap"))
          << sets[i].SetCode;
    }
    EXPECT_EQ(screens.Content().AreAllSetsAvailable(), c.stored);
    // The environments' cell asks for the worlds.
    const auto pressed = ui.Click("world/environments/list/cell1");
    ASSERT_TRUE(pressed) << pressed.reason;
    window->StepFrame(1.0f / 60.0f);
    if (c.stored) {
      EXPECT_FALSE(screens.okayDialog->IsOpen()) << "every world is here: nothing to ask for";
    } else {
      ASSERT_TRUE(screens.okayDialog->IsOpen());
      EXPECT_EQ(ui.Text("okay_dialog/message"), words.Get("Msg_NoContentServer"));
    }
    window->Quit();
  }
}

}  // namespace
