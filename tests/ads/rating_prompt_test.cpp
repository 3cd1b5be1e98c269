#include <gtest/gtest.h>

#include "adverts_fixture.h"
#include "game/desktop_rating_prompt.h"
#include "ui/ui_confirm_dialog_qix.h"

namespace {

using engine::PlayerPrefs;

constexpr const char* kStorePage = "https://store.example/app/ambertrail";

// Coming back to the game offers the rating: asked only with a store page, from the third
// start on, and once per 24 hours; "Rate" opens the store page, "Not now" nothing.
TEST_F(AdvertsTest, TheRatingPromptAsksOncePerIntervalAndRateOpensTheStorePage) {
  struct Case {
    const char* name;
    const char* storePage;
    int earlierLaunches;
    bool asked;
  } cases[] = {
      {"third start with a store page", kStorePage, 2, true},
      {"second start", kStorePage, 1, false},
      {"no store page", "", 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::DeleteAll();
    Settings::SetString(DesktopRatingPrompt::kStorePageSetting, c.storePage);
    PlayerPrefs::SetInt(DesktopRatingPrompt::kLaunchesKey, c.earlierLaunches);
    RecordingOpener opener;
    std::int64_t now = 1'800'000'000;
    auto g = OpenOnHub([&](game::WindowSession& s) {
      s.UseAddressOpener(opener);
      s.Rating().clock = [&now] { return now; };
    });
    UIConfirmDialogQix& dialog = *g->Screens().confirmDialog;
    g->session->OnApplicationPause(true);
    g->session->OnApplicationPause(false);
    ASSERT_EQ(dialog.IsOpen(), c.asked);
    if (!c.asked) continue;
    EXPECT_EQ(g->ui->Text("confirm_dialog/message"), Localization::SharedInstance().Get("RATE_PROMPT"));
    ASSERT_TRUE(g->ui->Click("confirm_dialog/yes"));
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened.front(), kStorePage);

    // Not again within the interval, then again after it; "Not now" opens nothing.
    now += 23 * 3600;
    g->session->OnApplicationPause(true);
    g->session->OnApplicationPause(false);
    EXPECT_FALSE(dialog.IsOpen());
    now += 2 * 3600;
    g->session->OnApplicationPause(true);
    g->session->OnApplicationPause(false);
    ASSERT_TRUE(dialog.IsOpen());
    ASSERT_TRUE(g->ui->Click("confirm_dialog/no"));
    EXPECT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(g->session->Rating().Shown(), 2);
  }
}

}  // namespace
