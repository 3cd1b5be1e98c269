/*
 * Runs the window's game against a real game server process to check the path from start-up to
 * screen. The server's first line of output gives the address, which goes into the settings before
 * the window opens. Frames are then stepped until the challenges and the news have come in. A
 * second test looks at which managers are registered, and at a session with no address.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/files.h"
#include "engine/ui/ui_test_driver.h"
#include "game/binding_fixture.h"
#include "game/window_session.h"
#include "game_server_process.h"
#include "objectives/objectives_manager.h"
#include "online/services.h"
#include "profile/settings.h"
#include "ui/ui_idol_menu_view_controller_qix.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_objectives_view_controller_qix.h"

namespace {

namespace fs = std::filesystem;

const fs::path kServerData = fs::path(AMBERTRAIL_TEST_DIR) / ".." / "tools" / "game_server" / "data";

// The window's game on the hub, talking to the real game server in its own process.
class OnlineEndToEndTest : public BindingTest {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from sharing a file.
    settings_ = fs::temp_directory_path() / ("ambertrail_online_e2e_" + std::to_string(::getpid()) + ".txt");
    ASSERT_TRUE(engine::Files::WriteAtomic(settings_, "hash-salt = e2e-salt\n"));
  }
  void TearDown() override { fs::remove(settings_); }

  std::unique_ptr<GameServerProcess> StartServer() {
    auto server = std::make_unique<GameServerProcess>(std::vector<std::string>{
        "--settings", settings_.string(), "--challenges", (kServerData / "challenges.json").string(), "--news",
        (kServerData / "news.json").string()});
    // OpenOnHub puts this address into the settings, so a test that needs the server starts it
    // first.
    address_ = server->FirstLine();
    return server;
  }
  std::unique_ptr<game::WindowSession> OpenOnHub(bool newsAtStart) {
    Settings::SetString("server-url", address_);
    // The same salt that SetUp wrote into the server's settings file.
    Settings::SetString("hash-salt", "e2e-salt");
    // The setting is the inverse of the argument: news at start needs the init message off.
    Settings::SetBool("use-init-msg", !newsAtStart);
    auto window = std::make_unique<game::WindowSession>(Options(4), false);
    window->StartOnHub(720);
    return window;
  }
  // Frames until `done`, at most ten seconds of wall time.
  template <typename Done>
  static bool StepUntil(game::WindowSession& window, Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      // Asked for on each pass and checked, since a session without a server address has no online
      // services.
      if (game::OnlineServices* online = window.Session().Online()) online->Agent().Wait(2);
      window.StepFrame(1.0f / 60.0f);
    }
    return true;
  }

  fs::path settings_;
  std::string address_;
};

TEST_F(OnlineEndToEndTest, ChallengesArriveAndTheHubShowsTheNews) {
  // Declared before the window, so it is destroyed after it, also when an assertion ends the test
  // early.
  auto server = StartServer();
  ASSERT_EQ(address_.rfind("http://127.0.0.1:", 0), 0u) << address_;
  auto window = OpenOnHub(true);
  game::OnlineServices* online = window->Session().Online();
  ASSERT_NE(online, nullptr);
  WeeklyObjectives& weekly = ObjectivesManager::GetWeeklyObjectivesClass();
  const engine::ui::UiTestDriver ui(window->Ui());
  ASSERT_TRUE(StepUntil(*window, [&] {
    // Both conditions must hold in the same check, so the test does not depend on which reply
    // comes in first.
    return weekly.ActiveWeekly().size() == 2 && ui.Text("idol_menu/news/news_label").value_or("").find("Winter trail") != std::string::npos;
  })) << ui.Text("idol_menu/news/news_label").value_or("");
  EXPECT_EQ(weekly.TeamObjectiveList().size(), 1u);
  EXPECT_EQ(ui.Text("idol_menu/news/news_label").value_or("").rfind("   Weekly challenges   New challenges", 0), 0u);

  // The objectives screen's weekly and team pages list them.
  UIObjectivesViewControllerQix& objectives = *window->Screens().ObjectivesVC;
  objectives.ShowPage(UIObjectivesViewControllerQix::kWeeklyPage);
  std::vector<int> weeklyCells;
  std::vector<int> teamCells;
  for (const auto& cell : objectives.Cells()) {
    if (cell->Context() == ObjectiveCellContext::Weekly) weeklyCells.push_back(cell->Objective()->_id);
    if (cell->Context() == ObjectiveCellContext::Team) teamCells.push_back(cell->Objective()->_id);
  }
  // The vectors are compared whole, so a missing, doubled or reordered cell fails, as does a team
  // challenge on the weekly list.
  EXPECT_EQ(weeklyCells, (std::vector<int>{10001, 10002}));
  EXPECT_EQ(teamCells, (std::vector<int>{10003}));
  EXPECT_FALSE(ui.IsShown("objectives/weekly/empty"));
  window->Quit();
}

TEST_F(OnlineEndToEndTest, EveryOnlineManagerIsRegisteredAtStartUp) {
  // No server is started here: registration must not depend on an answer.
  address_ = "http://127.0.0.1:9";
  auto window = OpenOnHub(false);
  ASSERT_NE(Services::main, nullptr);
  for (const char* name : {"NetAgent", "NewsManager", "LeaderboardManager", "Initializer", "ObjectivesManager"}) {
    EXPECT_TRUE(Services::main->Has(name)) << name;
  }
  EXPECT_NE(Services::main->Get<NetAgent>(), nullptr);
  // Asking for a type that was not registered gives null.
  EXPECT_EQ(Services::main->Get<int>(), nullptr);
  window->Quit();
  EXPECT_EQ(Services::main, nullptr);
  // Without a server address nothing online is made.
  Settings::SetString("server-url", "");
  game::GameSession offline;
  offline.StartUp();
  EXPECT_EQ(offline.Online(), nullptr);
  EXPECT_FALSE(Services::ServicesActive());
  offline.Quit();
}

}  // namespace
