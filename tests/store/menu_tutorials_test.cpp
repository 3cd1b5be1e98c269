/*
 * Checks the one-time menu hints: how their list of ids is read and written, when each hint shows,
 * and that it is remembered. The session tests open the game with a given stored list, trigger
 * hints by store clicks or SendEvent, and compare the dialogs with the "menuTutorials" preference.
 * Where a test needs a second start, the session has to be destroyed before EndProcess.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_fixture.h"
#include "support/log_capture.h"
#include "ui/menu_tutorials.h"
#include "ui/ui_confirm_dialog_qix.h"
#include "ui/ui_idol_menu_view_controller_qix.h"
#include "ui/ui_paper_view_controller_qix.h"

namespace {

using MenuTutorialsTest = StoreTest;

struct StoredList {
  const char* text;
  std::vector<int> ids;
  bool damaged;
};

// One bad entry voids the whole text: "1,,2" gives no ids, not 1 and 2. The order is kept as
// stored, so "12,1" is not sorted, and 99999999999 is damaged because it doesn't fit an int.
TEST(MenuTutorialsList, ReadsTheStoredIdsAndTreatsADamagedTextAsNone) {
  const StoredList cases[] = {
      {"", {}, false},          {"3", {3}, false},       {"0,2,4", {0, 2, 4}, false},
      {"12,1", {12, 1}, false}, {"1,,2", {}, true},      {"1,2,", {}, true},
      {",1", {}, true},         {"a", {}, true},         {"1;2", {}, true},
      {" 1", {}, true},         {"99999999999", {}, true},
  };
  for (const StoredList& c : cases) {
    SCOPED_TRACE(c.text);
    bool damaged = false;
    EXPECT_EQ(MenuTutorials::ParseList(c.text, &damaged), c.ids);
    EXPECT_EQ(damaged, c.damaged);
    // Only an undamaged text can be written back unchanged; a damaged one has lost its ids.
    if (!c.damaged) EXPECT_EQ(MenuTutorials::WriteList(c.ids), c.text);
  }
}

// Each store page brings its hint the first time it is shown on this device, never again,
// not even after a restart.
TEST_F(MenuTutorialsTest, EachStorePageHintShowsOnceAndIsRememberedAcrossStarts) {
  struct PageHint {
    const char* tab;
    const char* key;
  };
  const PageHint hints[] = {{"inventory/tabs/Tab1", "Tut_Menu_ModifierPrompt_Desc"},
                            {"inventory/tabs/Tab2", "Tut_Menu_UtilitiesPrompt_Desc"}};
  {
    // With nullptr the stored list is left as it is, which the second start below relies on.
    auto s = OpenOnHub(nullptr);
    OpenStoreFrom(*s, "UpgradesButton");
    ASSERT_TRUE(s->Screens().okayDialog->IsOpen());
    EXPECT_EQ(ui_->Text("okay_dialog/message"), Words("Tut_Menu_Powerup"));
    // The id is stored as soon as the hint shows, before the player presses ok.
    EXPECT_EQ(engine::PlayerPrefs::GetString("menuTutorials"), "0");
    ASSERT_TRUE(ui_->Click("okay_dialog/ok"));
    for (const PageHint& hint : hints) {
      SCOPED_TRACE(hint.key);
      ASSERT_TRUE(ui_->Click(hint.tab));
      ASSERT_TRUE(s->Screens().okayDialog->IsOpen());
      EXPECT_EQ(ui_->Text("okay_dialog/message"), Words(hint.key));
      ASSERT_TRUE(ui_->Click("okay_dialog/ok"));
      // Clicking the tab again shows its page a second time within the same session.
      ASSERT_TRUE(ui_->Click(hint.tab));
      EXPECT_FALSE(s->Screens().okayDialog->IsOpen()) << "once only";
    }
    EXPECT_EQ(engine::PlayerPrefs::GetString("menuTutorials"), "0,1,2");
  }
  // The block above has already destroyed the first session, so the next one can know the hints
  // only from what was stored.
  EndProcess();
  auto next = OpenOnHub(nullptr);
  OpenStoreFrom(*next, "UpgradesButton");
  EXPECT_FALSE(next->Screens().okayDialog->IsOpen());
  EXPECT_EQ(next->Screens().menuTutorials->Activated(), (std::vector<int>{0, 1, 2}));
}

TEST_F(MenuTutorialsTest, ADamagedStoredListIsWarnedAboutAndEveryHintShowsAgain) {
  // Has to exist before the session opens, because the warning comes while the list is read at the
  // start.
  LogCapture log;
  auto s = OpenOnHub("0,x");
  EXPECT_TRUE(s->Screens().menuTutorials->Activated().empty());
  EXPECT_TRUE(log.Contains("hints shown is damaged"));
  // The text did contain a valid 0, but the damage voids it too, so hint 0 shows again.
  OpenStoreFrom(*s, "UpgradesButton");
  EXPECT_TRUE(s->Screens().okayDialog->IsOpen());
  EXPECT_EQ(engine::PlayerPrefs::GetString("menuTutorials"), "0") << "the damaged text is written over";
}

// After a run: the hint offers the modifiers only to a player with 2500 banked coins; below
// that it waits, unrecorded, for a richer moment.
TEST_F(MenuTutorialsTest, ThePostRunHintNeedsTheCoinsAndItsYesOpensTheModifiers) {
  struct Offer {
    int coins;
    bool asked;
    bool yes;
  };
  // 2499 and 2500 lie on either side of the limit, and the two rows with 2500 differ only in the
  // answer.
  const Offer offers[] = {{2499, false, false}, {2500, true, false}, {2500, true, true}, {90000, true, true}};
  for (const Offer& offer : offers) {
    SCOPED_TRACE(offer.coins);
    // Hints 0 to 3 count as shown, which leaves only the post-run hint, id 4, to appear.
    auto s = OpenOnHub("0,1,2,3");
    UIManagerQix& m = s->Screens();
    Player().coinCount = offer.coins;
    m.menuTutorials->SendEvent(4);
    ASSERT_EQ(m.confirmDialog->IsOpen(), offer.asked);
    EXPECT_EQ(m.menuTutorials->WasShown(4), offer.asked);
    if (offer.asked) {
      EXPECT_EQ(ui_->Text("confirm_dialog/message"), Words("Tut_Menu_PostRun"));
      ASSERT_TRUE(ui_->Click(offer.yes ? "confirm_dialog/yes" : "confirm_dialog/no"));
      EXPECT_EQ(m.inventoryVC->IsShowing(), offer.yes);
      EXPECT_EQ(m.PaperVC->IsShowing(), offer.yes);
      if (offer.yes) EXPECT_EQ(m.inventoryVC->Page(), UIInventoryViewControllerQix::kArtifactsPage);
      // A no leaves the player on the hub; a yes replaces it with the store.
      EXPECT_EQ(m.idolMenuVC != nullptr && m.idolMenuVC->IsShowing(), !offer.yes);
    }
    // Nothing opens for two different reasons: the hint is already recorded, or, with 2499 coins,
    // the player still has too few.
    m.menuTutorials->SendEvent(4);
    EXPECT_FALSE(m.confirmDialog->IsOpen()) << "asked once at most";
    // The session has to go before EndProcess, and m must not be used after this.
    s.reset();
    EndProcess();
  }
}

TEST_F(MenuTutorialsTest, UnknownEventsShowNothingAndAreNotRecorded) {
  auto s = OpenOnHub("");
  // Ids 0 to 4 are in use, so -1 and 5 are the nearest values outside the range.
  for (const int id : {-1, 5, 42}) {
    s->Screens().menuTutorials->SendEvent(id);
    EXPECT_FALSE(s->Screens().okayDialog->IsOpen()) << id;
    EXPECT_FALSE(s->Screens().confirmDialog->IsOpen()) << id;
  }
  EXPECT_TRUE(s->Screens().menuTutorials->Activated().empty());
  EXPECT_EQ(engine::PlayerPrefs::GetString("menuTutorials"), "");
}

}  // namespace
