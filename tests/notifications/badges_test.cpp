#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/player_prefs.h"
#include "engine/ui/ui_test_driver.h"
#include "game/binding_fixture.h"
#include "game/window_session.h"
#include "notifications/badge_counts.h"
#include "notifications/notification_system.h"
#include "notifications/stored_id_table.h"
#include "objectives/objectives_context.h"
#include "pickups/power_store.h"
#include "profile/app_counters.h"
#include "ui/ui_inventory_view_controller_qix.h"
#include "ui/ui_powers_list.h"
#include "ui/ui_main_menu_view_controller_qix.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_objectives_view_controller_qix.h"

namespace {

using T = OneShotNotificationType;

// The badges of the assembled game: the window session on a private folder, its menus
// driven by widget path, the application's seconds on a clock the test turns.
class BadgesTest : public BindingTest {
 protected:
  void SetUp() override {
    AppCounters::SetClockForTests([this] { return clock_; });
  }
  void TearDown() override { AppCounters::SetClockForTests({}); }

  void Open() {
    session_ = std::make_unique<game::WindowSession>(Options(3), false);
    session_->Start();
    ui_ = std::make_unique<engine::ui::UiTestDriver>(session_->Ui());
  }
  void Close() {
    ui_.reset();
    session_.reset();
    EndProcess();
  }
  NotificationSystem& Badges() { return *session_->Session().Notifications(); }
  UIManagerQix& Screens() { return session_->Screens(); }

  // A badge as the player sees it: hidden, "!" or its number.
  std::string Badge(const std::string& button) {
    const std::string notice = button + "/notice";
    if (!ui_->IsShown(notice)) return "hidden";
    if (ui_->IsShown(notice + "/exclamation")) return "!";
    return ui_->Text(notice + "/number").value_or("?");
  }

  std::int64_t clock_ = 1'000'000;
  std::unique_ptr<game::WindowSession> session_;
  std::unique_ptr<engine::ui::UiTestDriver> ui_;
};

// The per-screen button tables, from the counts the badges are computed from.
TEST(BadgeCountsTable, GivesEachScreenItsButtonValues) {
  struct Case {
    const char* what;
    UiScreenName screen;
    BadgeCounts counts;
    std::vector<int> values;
  };
  BadgeCounts store;
  store.powerups = 2;
  store.consumables = 1;
  BadgeCounts twelveDone;
  twelveDone.oneShots[static_cast<int>(T::WeeklyChallengeCompleted)] = 12;
  BadgeCounts onlyNewWeekly;
  onlyNewWeekly.oneShots[static_cast<int>(T::NewWeeklyChallenge)] = 1;
  BadgeCounts feature;
  feature.charactersNewFeature = 1;
  feature.characters = 2;
  const Case cases[] = {
      {"nothing at all", UiScreenName::MAIN, {}, {-1, -1, -1, -1, -1, -1, -1, -1, -1}},
      {"the hub shows the total only while the store has news", UiScreenName::IDOL, feature, {-1}},
      {"the hub's total", UiScreenName::IDOL, store, {3}},
      {"store pages", UiScreenName::UPGRADES, store, {2, -1, 1, -1}},
      {"twelve completed", UiScreenName::OBJECTIVES, twelveDone, {12, -1, -1}},
      {"a new weekly only", UiScreenName::OBJECTIVES, onlyNewWeekly, {0, -1, -1}},
      {"the main menu's challenge button", UiScreenName::MAIN, onlyNewWeekly, {-1, 0, -1, -1, -1, -1, -1, -1, -1}},
      {"the new feature wins the world's characters tab", UiScreenName::WORLDOFQIX, feature, {-1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.counts.ButtonValues(c.screen), c.values) << c.what;
}

TEST(StoredIdTableText, ReadsWhatItWritesAndSkipsWhatItCannotRead) {
  const StoredIdTable::Map table = {{5, 100}, {-2, 9'000'000'000}};
  EXPECT_EQ(StoredIdTable::Parse(StoredIdTable::Write(table)), table);
  EXPECT_TRUE(StoredIdTable::Parse("{}").empty());
  EXPECT_TRUE(StoredIdTable::Parse("not json").empty());
  EXPECT_EQ(StoredIdTable::Parse(R"({"dict":{"7":1,"x":2,"8":"three","9":4.5}})"), (StoredIdTable::Map{{7, 1}}));
}

// The objectives screen's weekly tab: the completed count, the exclamation from ten on, and
// the exclamation alone when the only news is a new challenge.
TEST_F(BadgesTest, TheWeeklyTabShowsCompletedCountsAndNewChallenges) {
  struct Case {
    int completed;
    int fresh;
    const char* badge;
  };
  const Case cases[] = {{12, 0, "!"}, {3, 0, "3"}, {0, 1, "!"}, {0, 0, "hidden"}};
  Open();
  for (const Case& c : cases) {
    Badges().ClearOneShotNotification(T::WeeklyChallengeCompleted);
    Badges().ClearOneShotNotification(T::NewWeeklyChallenge);
    // Completed challenges arrive through the objectives' own event, as the game sends them.
    for (int id = 0; id < c.completed; ++id) {
      ObjectivesContext::Shared().sendOneShotEvent(100 + id, ObjectiveNotice::WeeklyChallengeCompleted);
    }
    for (int id = 0; id < c.fresh; ++id) Badges().SendOneShotNotificationEvent(500 + id, T::NewWeeklyChallenge);
    Screens().ObjectivesVC->ShowPage(UIObjectivesViewControllerQix::kCurrentPage);
    EXPECT_EQ(Badge("objectives/tabs/weekly"), c.badge) << c.completed << " completed, " << c.fresh << " new";
  }
  // Opening the weekly page is seeing it: the events go and so does the badge.
  ObjectivesContext::Shared().sendOneShotEvent(1, ObjectiveNotice::WeeklyChallengeCompleted);
  Screens().ObjectivesVC->ShowPage(UIObjectivesViewControllerQix::kWeeklyPage);
  EXPECT_EQ(Badges().GetOneShotCount(T::WeeklyChallengeCompleted), 0);
  EXPECT_EQ(Badge("objectives/tabs/weekly"), "hidden");
}

// An event keeps its one record: sent twice it counts once, and its later stage (completed
// after new) replaces the earlier one instead of being dropped.
TEST_F(BadgesTest, AnEventCountsOnceAndItsLaterStageReplacesTheEarlier) {
  Open();
  Badges().SendOneShotNotificationEvent(7, T::NewWeeklyChallenge);
  Badges().SendOneShotNotificationEvent(7, T::NewWeeklyChallenge);
  EXPECT_EQ(Badges().GetOneShotCount(T::NewWeeklyChallenge), 1);
  ObjectivesContext::Shared().sendOneShotEvent(7, ObjectiveNotice::WeeklyChallengeCompleted);
  EXPECT_EQ(Badges().GetOneShotCount(T::NewWeeklyChallenge), 0);
  EXPECT_EQ(Badges().GetOneShotCount(T::WeeklyChallengeCompleted), 1);
  // The objectives forget an event they no longer hold.
  ObjectivesContext::Shared().clearOneShotEvent(7);
  EXPECT_EQ(Badges().GetOneShotCount(T::WeeklyChallengeCompleted), 0);
}

// A seen store item stays quiet for its kind's time and then, still affordable, badges again.
TEST_F(BadgesTest, ASeenBadgeComesBackAfterItsClearTime) {
  struct Case {
    int page;
    NotificationType type;
    std::int64_t clearTime;
  };
  const Case cases[] = {{0, NotificationType::Powerup, NotificationSystem::powerupClearTime},
                        {1, NotificationType::Modifier, NotificationSystem::modifierClearTime}};
  Open();
  Player().coinCount = 10'000'000;
  for (const Case& c : cases) {
    Badges().RefreshAllNotifications();
    ASSERT_FALSE(Badges().List(c.type).empty()) << c.page;
    const int id = Badges().List(c.type).front();
    EXPECT_TRUE(Badges().GetNotificationStatusForThisCell(c.type, id));
    Screens().ShowMainMenu();
    Screens().mainVC->OnButtonClick("UpgradesButton");  // opens on the power-ups page
    if (c.page != 0) Screens().inventoryVC->SwitchToPanel(c.page);
    // The cell of the item shows its mark for this showing of the page.
    if (c.page == 0) {
      bool marked = false;
      for (const auto& cell : Screens().inventoryVC->Powers().childCells) {
        if (cell->Data() && cell->Data()->PowerID == id) marked = cell->NotificationIconShown();
      }
      EXPECT_TRUE(marked);
    }
    const std::int64_t seen = clock_;
    EXPECT_FALSE(Badges().GetNotificationStatusForThisCell(c.type, id));
    EXPECT_EQ(Badge("inventory/tabs/Tab" + std::to_string(c.page)), "hidden");
    clock_ = seen + c.clearTime;
    Badges().RefreshAllNotifications();
    EXPECT_FALSE(Badges().GetNotificationStatusForThisCell(c.type, id)) << "still within its time";
    clock_ = seen + c.clearTime + 1;
    Badges().RefreshAllNotifications();
    EXPECT_TRUE(Badges().GetNotificationStatusForThisCell(c.type, id)) << "back after its time";
    if (c.page == 0) {
      // Back, it is marked once more; seen again, the mark is gone the next time.
      Screens().inventoryVC->SwitchToPanel(c.page);
      Screens().inventoryVC->SwitchToPanel(c.page);
      for (const auto& cell : Screens().inventoryVC->Powers().childCells) EXPECT_FALSE(cell->NotificationIconShown());
    }
  }
}

// The hub's menu button and the main menu's store button count what the store has to offer.
TEST_F(BadgesTest, TheHubAndTheMainMenuShowTheStoreNews) {
  Open();
  Player().coinCount = 0;
  Player().specialCurrencyCount = 0;
  Screens().ShowIdolMenu();
  EXPECT_EQ(Badge("idol_menu/bottom_panel/menu_button"), "hidden");
  Player().coinCount = 10'000'000;
  Screens().ShowIdolMenu();
  EXPECT_EQ(Badge("idol_menu/bottom_panel/menu_button"), "!");
  Screens().ShowMainMenu();
  EXPECT_EQ(Badge("main_menu/UpgradesButton"), "!");
}

// What the player acknowledged is stored the moment it changes (a killed game keeps it), and
// a new launch reads it back before its first badge.
TEST_F(BadgesTest, TheTablesSurviveARestartAndAreStoredOnChange) {
  Open();
  Player().coinCount = 10'000'000;
  Screens().ShowMainMenu();
  ASSERT_TRUE(ui_->Click("main_menu/UpgradesButton"));
  Badges().SendOneShotNotificationEvent(42, T::TeamChallengeCompleted);
  const StoredIdTable::Map powers = Badges().Cleared(NotificationType::Powerup);
  ASSERT_FALSE(powers.empty());
  // On disk already, before any pause or quit.
  const std::string onDisk = ReadText(folder_ / engine::PlayerPrefs::kFileName);
  EXPECT_NE(onDisk.find("powerupsCleared"), std::string::npos);
  EXPECT_NE(onDisk.find("oneShotNotifications"), std::string::npos);
  Close();

  Open();
  EXPECT_EQ(Badges().Cleared(NotificationType::Powerup), powers);
  EXPECT_EQ(Badges().GetOneShotCount(T::TeamChallengeCompleted), 1);
  Screens().ShowMainMenu();
  EXPECT_EQ(Badge("main_menu/ChallengesButton"), "1");
}

}  // namespace
