/*
 * Checks that gems and coins handed out on the hub are paid once. Two sources are covered: the
 * welcome gift, and an outside reward left as amounts and a flag in the player prefs. Bringing the
 * hub in pays what is due, updates the prefs and opens the okay dialog. The tests then come back
 * to the hub or launch the game again and expect the balance to stay as it was.
 */
#include <string>

#include "engine/text_format.h"
#include "localisation/localization.h"
#include "objectives/objectives_data_updater.h"
#include "screens_fixture.h"
#include "ui/ui_idol_menu_view_controller_qix.h"
#include "ui/ui_okay_dialog_qix.h"

namespace {

std::string Words(const char* key) { return Localization::SharedInstance().Get(key); }

class HubRewardsTest : public ScreensTest {
 protected:
  // Main menu and back: the bottom panel comes in again.
  static void VisitHubAgain(game::WindowSession& s) {
    // A failed ASSERT in here leaves only this helper; the calling test carries on with its next
    // line.
    engine::ui::UiTestDriver ui(s.Ui());
    ASSERT_TRUE(ui.Click("idol_menu/bottom_panel/menu_button"));
    ASSERT_TRUE(ui.Click("paper/back"));
    HubIn(s);
  }
};

TEST_F(HubRewardsTest, TheWelcomeGiftIsGivenOnceAcrossLaunches) {
  int gemsAfterGift = 0;
  {
    auto s = OpenOnHub();
    // Read between the launch and HubIn, because the gift is paid as the hub comes in.
    const int gems = Player().specialCurrencyCount;
    engine::ui::UiTestDriver ui(s->Ui());
    HubIn(*s);
    EXPECT_EQ(Player().specialCurrencyCount, gems + UIIdolMenuViewControllerQix::kWelcomeGiftGems);
    ASSERT_TRUE(s->Screens().okayDialog->IsOpen());
    EXPECT_EQ(ui.Text("okay_dialog/message"), Words("Msg_Reward"));
    // The fallback values, 0 here and -1 below, differ from the expected ones, so a key that was
    // never written fails the check.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FT", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IS_FIRST_OPEN_REWARD", -1), 0);
    ASSERT_TRUE(ui.Click("okay_dialog/ok"));
    // The label has to follow the stored count: a player with 10 gems reads 13 after the gift.
    EXPECT_EQ(ui.Text("idol_menu/bottom_panel/currency/gems_label"), std::to_string(gems + 3));
    gemsAfterGift = Player().specialCurrencyCount;
    VisitHubAgain(*s);
    EXPECT_EQ(Player().specialCurrencyCount, gemsAfterGift);
    EXPECT_FALSE(s->Screens().okayDialog->IsOpen());
  }
  // The first session is already closed by its block, so the next launch can know of the gift only
  // from what was saved.
  EndProcess();
  auto next = OpenOnHub();
  HubIn(*next);
  EXPECT_EQ(Player().specialCurrencyCount, gemsAfterGift) << "the saved profile has the gift, and no second one";
  EXPECT_FALSE(next->Screens().okayDialog->IsOpen());
}

TEST_F(HubRewardsTest, TheGiftsFlagReachesTheDiskAsTheGiftIsGiven) {
  auto s = OpenOnHub();
  // The quotes are part of the search, so a longer key that merely contains these letters does not
  // match.
  EXPECT_EQ(ReadText(folder_ / "prefs.json").find("\"FT\""), std::string::npos);
  HubIn(*s);
  // Read straight from the file while the game still runs, as a restart after a crash would.
  EXPECT_NE(ReadText(folder_ / "prefs.json").find("\"FT\""), std::string::npos);
}

TEST_F(HubRewardsTest, CollectedGemsAreCountedOnlyWithTheGift) {
  std::vector<int> seen;
  {
    auto s = OpenOnHub();
    const int before = ObjectivesDataUpdater::GetGenericStat(ObjectiveType::CollectSpecialCurrency);
    HubIn(*s);
    seen.push_back(ObjectivesDataUpdater::GetGenericStat(ObjectiveType::CollectSpecialCurrency) - before);
    engine::ui::UiTestDriver(s->Ui()).Click("okay_dialog/ok");
    VisitHubAgain(*s);
    VisitHubAgain(*s);
    // Measured from the same starting value as the first reading, so 3 and 3 means that the two
    // extra visits added nothing.
    seen.push_back(ObjectivesDataUpdater::GetGenericStat(ObjectiveType::CollectSpecialCurrency) - before);
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 3}));
}

struct OutsideRewardCase {
  int coins;
  int gems;
  // The toast: which key, and what fills it.
  const char* key;
  // -1 marks a toast without an amount. For coins and gems together this holds the coins, and the
  // gems are filled in separately.
  int shown;
};

const OutsideRewardCase kOutsideRewards[] = {
    {0, 5, "Toast_Reward2", 5},
    {250, 0, "Toast_Reward1", 250},
    {100, 2, "Toast_Reward3", 100},
    {0, 0, "Toast_Reward0", -1},
};

TEST_F(HubRewardsTest, AnOutsideRewardIsPaidOncePerGrant) {
  for (const OutsideRewardCase& c : kOutsideRewards) {
    SCOPED_TRACE(c.key);
    {
      auto s = OpenOnHub([&] {
        // Marks the welcome gift as given. Otherwise its 3 gems and its message would mix with the
        // reward under test.
        engine::PlayerPrefs::SetInt("FT", 1);
        engine::PlayerPrefs::SetInt("IS_REWARD", 1);
        engine::PlayerPrefs::SetInt("coin", c.coins);
        engine::PlayerPrefs::SetInt("gem", c.gems);
      });
      const int coins = Player().coinCount;
      const int gems = Player().specialCurrencyCount;
      engine::ui::UiTestDriver ui(s->Ui());
      HubIn(*s);
      EXPECT_EQ(Player().coinCount, coins + c.coins);
      EXPECT_EQ(Player().specialCurrencyCount, gems + c.gems);
      const std::string toast = c.coins > 0 && c.gems > 0 ? engine::Format(Words(c.key), c.coins, c.gems)
                                                          : engine::Format(Words(c.key), c.shown);
      EXPECT_EQ(ui.Text("okay_dialog/message"), toast);
      if (c.shown >= 0) EXPECT_NE(toast.find(engine::ToText(c.shown)), std::string::npos) << "the amount is in the words";
      // The flag falls as the reward is paid, which leaves the second visit below with nothing to
      // pay.
      EXPECT_EQ(engine::PlayerPrefs::GetInt("IS_REWARD", -1), 0);
      ASSERT_TRUE(ui.Click("okay_dialog/ok"));
      VisitHubAgain(*s);
      EXPECT_EQ(Player().coinCount, coins + c.coins);
      EXPECT_EQ(Player().specialCurrencyCount, gems + c.gems);
    }
    EndProcess();
  }
}

TEST_F(HubRewardsTest, TheGiftAndAnOutsideRewardShowOneAfterTheOther) {
  // FT is not set here, so the welcome gift is due together with the reward.
  auto s = OpenOnHub([] {
    engine::PlayerPrefs::SetInt("IS_REWARD", 1);
    engine::PlayerPrefs::SetInt("coin", 0);
    engine::PlayerPrefs::SetInt("gem", 5);
  });
  const int gems = Player().specialCurrencyCount;
  engine::ui::UiTestDriver ui(s->Ui());
  HubIn(*s);
  // Both are paid before the first dialog is answered: 3 gems from the gift and 5 from the reward.
  // Only the messages wait for each other.
  EXPECT_EQ(Player().specialCurrencyCount, gems + 8);
  EXPECT_EQ(ui.Text("okay_dialog/message"), Words("Msg_Reward"));
  ASSERT_TRUE(ui.Click("okay_dialog/ok"));
  EXPECT_EQ(ui.Text("okay_dialog/message"), engine::Format(Words("Toast_Reward2"), 5));
  ASSERT_TRUE(ui.Click("okay_dialog/ok"));
  EXPECT_FALSE(s->Screens().okayDialog->IsOpen());
}

}  // namespace
