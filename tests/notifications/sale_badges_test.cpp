#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/ui_test_driver.h"
#include "game/binding_fixture.h"
#include "game/window_session.h"
#include "notifications/notification_system.h"
#include "pickups/artifact_store.h"
#include "pickups/sale_manager.h"
#include "profile/app_counters.h"
#include "ui/ui_manager_qix.h"

namespace {

// The main menu's sale badge (on the utilities button) as the window's game shows it: an
// artifact, consumable or power on sale and not yet seen marks it; a character on sale does
// not; an artifact the player has at its top level is no news; a seen sale comes back after
// 180 s of application time.
class SaleBadgesTest : public BindingTest {
 protected:
  void SetUp() override { AppCounters::SetClockForTests([this] { return clock_; }); }
  void TearDown() override { AppCounters::SetClockForTests({}); }

  std::string SaleBadge(engine::ui::UiTestDriver& ui) const {
    if (!ui.IsShown("main_menu/UtilitiesButton/notice")) return "hidden";
    return ui.IsShown("main_menu/UtilitiesButton/notice/exclamation") ? "!" : "number";
  }

  std::int64_t clock_ = 1'000'000;
};

TEST_F(SaleBadgesTest, ItemsOnSaleMarkTheStoreUntilSeen) {
  auto session = std::make_unique<game::WindowSession>(Options(3), false);
  session->Start();
  engine::ui::UiTestDriver ui(session->Ui());
  NotificationSystem& badges = *session->Session().Notifications();
  UIManagerQix& screens = session->Screens();
  ASSERT_FALSE(ArtifactStore::Artifacts().empty());
  const int artifact = ArtifactStore::Artifacts().front()._id;
  Player().coinCount = 0;  // nothing affordable: only sales make news

  screens.ShowMainMenu();
  EXPECT_EQ(SaleBadge(ui), "hidden") << "the store's own manager has no sales";

  struct Case {
    const char* what;
    StoreSale sale;
    bool maxedOut;
    const char* badge;
  } cases[] = {
      {"an artifact on sale", {SaleKind::Artifact, artifact}, false, "!"},
      {"a power on sale", {SaleKind::Power, 0}, false, "!"},
      {"only a character on sale", {SaleKind::Character, 1}, false, "hidden"},
      {"an artifact at its top level", {SaleKind::Artifact, artifact}, true, "hidden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SaleManager sales({c.sale});
    badges.UseSales(&sales);
    Player().artifactLevels.assign(static_cast<std::size_t>(artifact) + 1, 0);
    if (c.maxedOut) Player().artifactLevels.back() = ArtifactStore::maxOfEachArtifact;
    screens.ShowMainMenu();
    EXPECT_EQ(SaleBadge(ui), c.badge);
    badges.UseSales(nullptr);
  }

  Player().artifactLevels.clear();
  const SaleManager sales({{SaleKind::Artifact, artifact}});
  badges.UseSales(&sales);
  screens.ShowMainMenu();
  ASSERT_EQ(SaleBadge(ui), "!");
  badges.ClearNotification(NotificationType::ArtifactSale, artifact);
  screens.ShowMainMenu();
  EXPECT_EQ(SaleBadge(ui), "hidden");
  clock_ += 181;
  screens.ShowMainMenu();
  EXPECT_EQ(SaleBadge(ui), "!") << "seen sales come back after 180 s";
  badges.UseSales(nullptr);
}

}  // namespace
