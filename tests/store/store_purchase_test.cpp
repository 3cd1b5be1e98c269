/*
 * Plays purchases through the store's own screens. The tests open a session on the hub, set
 * balances and owned items straight on the profile, open a store page and press a cell's button,
 * then compare the profile, the labels and the save file with what the press should have done. The
 * save file is deleted just before a press, so finding it afterwards shows that the press saved.
 * The profile is shared by the whole process, so a test needing a second start must drop its
 * session and end the process first. The last test leaves the screens out and checks the runner
 * under a headless driver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/text_format.h"
#include "engine/ui/button.h"
#include "objectives/objective_types.h"
#include "objectives/objectives_data_updater.h"
#include "run/game_player.h"
#include "store_fixture.h"
#include "ui/menu_tutorials.h"
#include "ui/ui_artifacts_list.h"
#include "ui/ui_character_list.h"
#include "ui/ui_confirm_dialog_qix.h"
#include "ui/ui_powers_list.h"
#include "ui/ui_world_of_qix_view_controller_qix.h"

namespace {

using StorePurchaseTest = StoreTest;

bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

TEST_F(StorePurchaseTest, BuyingAnArtifactLevelChargesSavesAndShowsTheNextPriceInThatCellAlone) {
  // Hint 3 is missing from the seen list, so the first artifact level bought still brings its
  // dialog. With the fixture's default list the dialog expected below would not open.
  auto s = OpenOnHub("0,1,2,4");
  Player().coinCount = 10000;
  OpenStoreFrom(*s, "AbilitiesButton");
  const ArtifactProtoData& doubleCoins = *ArtifactStore::GetArtifactProtoData(0);
  const ArtifactProtoData& bargain = *ArtifactStore::GetArtifactProtoData(1);
  // Behind the store's back: a cell that is not refreshed keeps showing the first price.
  Player().artifactLevels[1] = 3;
  // Must come after the setup and right before the press, or an earlier save could satisfy the
  // SaveWritten check.
  RemoveSaves();
  ASSERT_TRUE(ui_->Click(ArtifactCell(0) + "/buy"));
  EXPECT_EQ(Player().GetArtifactLevel(0), 1);
  // GetCost takes the level being bought: going from level 0 to 1 costs GetCost(1), and the cell
  // then offers GetCost(2).
  EXPECT_EQ(Player().coinCount, 10000 - doubleCoins.GetCost(1));
  EXPECT_TRUE(SaveWritten());
  EXPECT_EQ(ui_->Text(ArtifactCell(0) + "/CostLabel"), std::to_string(doubleCoins.GetCost(2))) << "at once";
  EXPECT_EQ(ui_->Text(ArtifactCell(1) + "/CostLabel"), std::to_string(bargain.GetCost(1))) << "only the bought cell";
  EXPECT_EQ(ui_->Text("paper/currency/coins_label"), std::to_string(Player().coinCount));
  // The stat counts artifacts owned, not levels: artifact 0 at level 1 and artifact 1 at level 3
  // give 2, where a sum of levels would give 4.
  EXPECT_EQ(ObjectivesDataUpdater::GetGenericStat(ObjectiveType::UnlockArtifacts), 2) << "this one and the one set above";
  // The first level bought brings its hint, once.
  ASSERT_TRUE(s->Screens().okayDialog->IsOpen());
  EXPECT_EQ(ui_->Text("okay_dialog/message"), Words("Tut_Menu_ModifierPurchase"));
  ASSERT_TRUE(ui_->Click("okay_dialog/ok"));
  // A second purchase proves the hint was recorded as seen: the level rises to 2 and the dialog
  // stays closed.
  ASSERT_TRUE(ui_->Click(ArtifactCell(0) + "/buy"));
  EXPECT_EQ(Player().GetArtifactLevel(0), 2);
  EXPECT_FALSE(s->Screens().okayDialog->IsOpen());
}

TEST_F(StorePurchaseTest, EquippingABoughtPowerPutsItOnEveryCharacterAndSaves) {
  auto s = OpenOnHub();
  // Both powers are owned before the page opens, so the press on power 4 equips it and does not
  // buy it.
  Player().powersPurchased = {2, 4};
  OpenStoreFrom(*s, "UpgradesButton");
  EXPECT_EQ(ui_->Text(PowerCell(2) + "/buy/label"), Words("Lbl_Equipped"));
  RemoveSaves();
  ASSERT_TRUE(ui_->Click(PowerCell(4) + "/buy"));
  // The equipped power is stored on each character, so the whole list is checked and not just the
  // active one.
  for (const CharacterStats& character : GameProfile::SharedInstance()->Characters) {
    EXPECT_EQ(character.powerID, 4) << character.displayName;
  }
  EXPECT_TRUE(SaveWritten());
  EXPECT_EQ(ui_->Text(PowerCell(4) + "/buy/label"), Words("Lbl_Equipped"));
  EXPECT_EQ(ui_->Text(PowerCell(2) + "/buy/label"), Words("Lbl_Equip")) << "every power cell is shown afresh";
}

// A press the player cannot pay for, or one with nothing left to do, leaves the profile, the
// balances, the cell and the save file alone.
struct RefusedPress {
  // Goes into the trace, so a failure inside the loop tells which row it came from.
  const char* name;
  const char* menuButton;  // how the page is reached
  // Runs once the hub is open and before the store page is, so the page is laid out with the short
  // balance already in place.
  std::function<void()> arrange;
  // A function, not a string, because the path is built from the catalogue entry and is only asked
  // for once a session is open.
  std::function<std::string()> cell;
  // Text lets a list size, a level, a quantity and an unlocked flag be compared in the same way.
  std::function<std::string()> snapshot;  // what the press must not change
};

TEST_F(StorePurchaseTest, APressThatCannotBuyChangesAndSavesNothing) {
  // Looks the profile up at each call and keeps no pointer, since every row ends the process and
  // opens a session of its own.
  auto profile = [] { return GameProfile::SharedInstance(); };
  const RefusedPress presses[] = {
      {"power without the coins", "UpgradesButton", [] { Player().coinCount = 4999; }, [] { return PowerCell(3); },
       [] { return std::to_string(Player().powersPurchased.size()); }},
      {"power without the gems", "UpgradesButton", [] { Player().specialCurrencyCount = 24; },
       [] { return PowerCell(7); }, [] { return std::to_string(Player().powersPurchased.size()); }},
      {"artifact without the coins", "AbilitiesButton", [] { Player().coinCount = 1999; },
       [] { return ArtifactCell(2); }, [] { return std::to_string(Player().GetArtifactLevel(2)); }},
      {"consumable without the coins", "UtilitiesButton", [] { Player().coinCount = 2999; },
       [] { return ConsumableCell(2); }, [] { return std::to_string(Player().consumablesPurchasedQuantity[2]); }},
      {"character without the coins", "CharactersButton", [] { Player().coinCount = 11999; },
       [] { return CharacterCell(1); }, [profile] { return std::to_string(profile()->Characters[1].unlocked); }},
  };
  for (const RefusedPress& press : presses) {
    SCOPED_TRACE(press.name);
    // A new session for each row keeps one row's balance out of the next.
    auto s = OpenOnHub();
    press.arrange();
    OpenStoreFrom(*s, press.menuButton);
    const std::string cell = press.cell();
    const std::string before = press.snapshot();
    const int coins = Player().coinCount, gems = Player().specialCurrencyCount;
    const auto price = ui_->Text(cell + "/CostLabel");
    // Scrolling comes before the saves are removed, so that only the press lies between the
    // removal and the check.
    ScrollTo(*s, cell);
    RemoveSaves();
    // The click itself has to succeed: the button can be pressed without the money, and the
    // refusal happens in what the press does.
    ASSERT_TRUE(ui_->Click(cell + "/buy"));
    EXPECT_EQ(press.snapshot(), before);
    EXPECT_EQ(Player().coinCount, coins);
    EXPECT_EQ(Player().specialCurrencyCount, gems);
    EXPECT_EQ(ui_->Text(cell + "/CostLabel"), price);
    EXPECT_FALSE(SaveWritten());
    // The session goes before the process ends. ui_ was built on this session's screens, so it may
    // not be used again until the next OpenOnHub replaces it.
    s.reset();
    EndProcess();
  }
}

TEST_F(StorePurchaseTest, ChoosingTheCharacterAlreadyPlayingSavesNothing) {
  auto s = OpenOnHub();
  ASSERT_TRUE(ui_->Click("idol_menu/bottom_panel/menu_button"));
  ASSERT_TRUE(ui_->Click("main_menu/CharactersButton"));
  UICharacterList& list = s->Screens().worldOfQixVC->Characters();
  const int active = Player().activePlayerCharacter;
  // A cell's Data is compared with the active character's position to find the cell of the one
  // already running.
  const auto playing = std::find_if(list.childCells.begin(), list.childCells.end(),
                                    [&](const auto& cell) { return cell->Data() == active; });
  // Stops the test here if no cell matches, because the iterator is dereferenced below.
  ASSERT_NE(playing, list.childCells.end());
  RemoveSaves();
  (*playing)->onBuyPressed();  // what its button would do
  EXPECT_EQ(Player().activePlayerCharacter, active);
  EXPECT_FALSE(SaveWritten());
}

TEST_F(StorePurchaseTest, ABoughtCharacterIsMadeTheOneThatRunsAndTheRunnerFollowsAMomentLater) {
  auto s = OpenOnHub();
  Player().coinCount = 20000;
  ASSERT_TRUE(ui_->Click("idol_menu/bottom_panel/menu_button"));
  ASSERT_TRUE(ui_->Click("main_menu/CharactersButton"));
  ASSERT_TRUE(ui_->Click("world/tabs/characters"));
  Frames(*s, 1);
  // A reference into the profile's list, not a copy, so the checks after the press see the
  // unlocked flag change.
  const CharacterStats& tobin = GameProfile::SharedInstance()->Characters[1];
  const int before = Player().activePlayerCharacter;
  RemoveSaves();
  ASSERT_TRUE(ui_->Click(CharacterCell(1) + "/buy"));
  EXPECT_TRUE(tobin.unlocked);
  EXPECT_EQ(Player().coinCount, 20000 - tobin.GetFinalCost());
  EXPECT_TRUE(SaveWritten());
  EXPECT_EQ(Player().activePlayerCharacter, before) << "bought, not yet chosen";
  EXPECT_EQ(ui_->Text(CharacterCell(1) + "/buy/label"), Words("Lbl_Equip"));

  // Removed a second time, so the next check proves that choosing a character saves by itself and
  // does not just find the file the purchase wrote.
  RemoveSaves();
  ASSERT_TRUE(ui_->Click(CharacterCell(1) + "/buy"));
  EXPECT_EQ(Player().activePlayerCharacter, 1);
  EXPECT_TRUE(SaveWritten());
  EXPECT_EQ(ui_->Text(CharacterCell(1) + "/buy/label"), Words("Lbl_Equipped"));
  EXPECT_EQ(ui_->Text(CharacterCell(before) + "/buy/label"), Words("Lbl_Equip")) << "every character cell afresh";
  GamePlayer& runner = *s->Driver().Player();
  // The profile changes at once but the runner lags behind. It is still the old character after 6
  // frames (0.1 s) and the new one after 9 more, so the change must fall between 0.1 and 0.25
  // seconds after the press.
  EXPECT_EQ(runner.characterPosition, before);
  Seconds(*s, 0.1f);
  EXPECT_EQ(runner.characterPosition, before);
  Seconds(*s, 0.15f);
  EXPECT_EQ(runner.characterPosition, 1);
  EXPECT_FLOAT_EQ(runner.characterColliderRadius, tobin.colliderRadius);
}

TEST_F(StorePurchaseTest, ConsumablesAreBoughtOneAPressAndATicketWaitsForEveryLand) {
  auto s = OpenOnHub();
  Player().coinCount = 20000;
  OpenStoreFrom(*s, "UtilitiesButton");
  const auto bonus = ConsumableStore::ConsumableFromID(2);
  RemoveSaves();
  ASSERT_TRUE(ui_->Click(ConsumableCell(2) + "/buy"));
  // Each press buys one at the same price: two presses leave a quantity of 2 and take twice the
  // final cost.
  ASSERT_TRUE(ui_->Click(ConsumableCell(2) + "/buy"));
  EXPECT_EQ(Player().consumablesPurchasedQuantity[2], 2);
  EXPECT_EQ(Player().coinCount, 20000 - 2 * bonus->GetFinalCost());
  EXPECT_TRUE(SaveWritten());
  EXPECT_EQ(ui_->Text(ConsumableCell(2) + "/count"), engine::Format(Words("Lbl_OwnedCount"), 2));

  // A ticket while a land is missing: the download prompts instead of a purchase.
  content_.allSetsAvailable = false;
  const int coins = Player().coinCount;
  // The counter is compared with its value before the press, so prompts shown earlier in the
  // session do not matter.
  const int prompts = s->Screens().showCounter;
  ScrollTo(*s, ConsumableCell(4));
  ASSERT_TRUE(ui_->Click(ConsumableCell(4) + "/buy"));
  EXPECT_EQ(s->Screens().showCounter, prompts + 1);
  EXPECT_TRUE(s->Screens().forceDFDownloadPrompt) << "the lands' download is offered whatever the counter says";
  EXPECT_EQ(Player().consumablesPurchasedQuantity[4], 0);
  EXPECT_EQ(Player().coinCount, coins);
}

// The whole way a player takes: hub, main menu, store, buy; the next start knows it.
TEST_F(StorePurchaseTest, APowerBoughtFromTheMainMenuIsInTheSavedProfile) {
  {
    // The inner block destroys the session before EndProcess, so the next start has only the saved
    // files to go by.
    auto s = OpenOnHub();
    Player().coinCount = 3000;
    OpenStoreFrom(*s, "UpgradesButton");
    ASSERT_TRUE(ui_->Click(PowerCell(5) + "/buy"));
    ASSERT_TRUE(ui_->Click(PowerCell(5) + "/buy"));  // and equip it
  }
  EndProcess();
  auto next = OpenOnHub();
  EXPECT_TRUE(Has(Player().powersPurchased, 5));
  // Only the first press is charged; equipping is free, so one final cost is missing from the
  // 3000.
  EXPECT_EQ(Player().coinCount, 3000 - PowerStore::PowerFromID(5)->GetFinalCost());
  EXPECT_EQ(GameProfile::SharedInstance()->GetActiveCharacter().powerID, 5);
}

}  // namespace

namespace {

// The run, headless or in the window, is played by the profile's active character.
TEST_F(StorePurchaseTest, TheRunnerIsSetUpAsTheActiveCharacterWhenTheWorldIsBuilt) {
  game::GameSession session;
  session.StartUp();
  // Set before the driver starts, because Start builds the world and sets the runner up from the
  // active character.
  Player().activePlayerCharacter = 1;
  // Declared after the session it is attached to, so it is destroyed first.
  game::HeadlessDriver driver(Options(3, 60));
  driver.AttachSession(&session);
  driver.Start();
  EXPECT_EQ(driver.Player()->characterPosition, 1);
  EXPECT_FLOAT_EQ(driver.Player()->characterColliderRadius, GameProfile::SharedInstance()->Characters[1].colliderRadius);
  driver.PlayOn(60);
  session.Quit();
}

}  // namespace
