#include <gtest/gtest.h>

#include "ads/ads_controller.h"
#include "adverts_fixture.h"

namespace {

// The hub's cross-promotion button opens the configured store page; without a usable address
// it never shows, and from the first run on it is gone until the game starts again.
TEST_F(AdvertsTest, TheCrossPromotionButtonOpensItsPageUntilTheFirstRun) {
  struct Case {
    const char* name;
    const char* address;
    bool shown;
  } cases[] = {
      {"a store page", "https://store.example/app/other-game", true},
      {"no address", "", false},
      {"not a web address", "file:///etc/passwd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings::SetString(AdsController::kAddressSetting, c.address);
    engine::PlayerPrefs::SetInt(AdsController::kAdsOffKey, 1);  // left over from the last game
    RecordingOpener opener;
    auto g = OpenOnHub([&](game::WindowSession& s) { s.UseAddressOpener(opener); });
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdsController::kAdsOffKey, -1), 0) << "cleared at creation";
    EXPECT_EQ(g->ui->IsShown("idol_menu/Ad1"), c.shown);
    if (!c.shown) continue;
    ASSERT_TRUE(g->ui->Click("idol_menu/Ad1"));
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened.front(), c.address);
    ASSERT_TRUE(g->ui->Click("idol_menu/play"));
    g->Seconds(1.0f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AdsController::kAdsOffKey, 0), 1);
    EXPECT_FALSE(g->session->CrossPromotion().IsButtonShowing());
    g->Screens().ShowIdolMenu();
    g->Seconds(0.5f);
    EXPECT_FALSE(g->ui->IsShown("idol_menu/Ad1")) << "gone until the game starts again";
  }
}

}  // namespace
