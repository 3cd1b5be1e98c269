/*
 * Checks what the store's cells show for each state of a purchase, and how the list of powers is
 * ordered. Each case writes the state straight into the profile, then clicks the page's tab so
 * that the cells show it, and compares the result as a CellLook. Prices are mostly taken from the
 * store's own data, so those checks test the display and not the price list.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/ui/button.h"
#include "engine/text_format.h"
#include "engine/ui/sprite.h"
#include "store_fixture.h"
#include "ui/ui_powers_list.h"
#include "ui/ui_world_of_qix_view_controller_qix.h"

namespace {

// What a player reads off a cell.
struct CellLook {
  std::string button;  // the buy button's label
  bool enabled = true;
  std::string state;   // the state label; empty when hidden
  std::string price;   // empty when no price shows
  std::string currency;  // the price's picture, when a price shows
};

class StoreCellsTest : public StoreTest {
 protected:
  // Collects the visible parts of a cell. Labels that are hidden stay empty in the result, while
  // "?" stands for a label that should be there but has no text to read, so the two can't be
  // confused.
  CellLook Look(game::WindowSession& s, const std::string& cell) {
    CellLook look;
    look.button = ui_->Text(cell + "/buy/label").value_or("?");
    const auto* buy = s.Ui().Find<engine::ui::Button>(cell + "/buy");
    // A missing button counts as disabled.
    look.enabled = buy != nullptr && buy->IsEnabled();
    if (ui_->IsShown(cell + "/status")) look.state = ui_->Text(cell + "/status").value_or("?");
    if (ui_->IsShown(cell + "/CostLabel")) {
      look.price = ui_->Text(cell + "/CostLabel").value_or("?");
      const auto* icon = s.Ui().Find<engine::ui::Sprite>(cell + "/cost_icon");
      // "none" marks a price shown without its picture, which no expected look contains.
      look.currency = icon != nullptr && icon->ActiveSelf() ? icon->spriteName : "none";
    }
    return look;
  }
  // Compares field by field, so a failure names the part that differs.
  void ExpectLook(game::WindowSession& s, const std::string& cell, const CellLook& want) {
    const CellLook got = Look(s, cell);
    EXPECT_EQ(got.button, want.button);
    EXPECT_EQ(got.enabled, want.enabled);
    EXPECT_EQ(got.state, want.state);
    EXPECT_EQ(got.price, want.price);
    EXPECT_EQ(got.currency, want.currency);
  }
};

// One state of a power: bought or not, equipped or not, and the look its cell must have.
struct PowerCase {
  const char* name;
  int power;
  bool bought;
  bool equipped;
  bool descriptionDimmed;
  CellLook look;
};

TEST_F(StoreCellsTest, PowerCellsShowTheirPriceUntilBoughtThenEquipThenInUse) {
  auto s = OpenOnHub();
  OpenStoreFrom(*s, "UpgradesButton");
  GameProfile& profile = *GameProfile::SharedInstance();
  const PowerCase cases[] = {
      {"not bought", 3, false, false, false, {"Buy", true, "", "5000", "currency_coin"}},
      {"priced in gems", 7, false, false, false, {"Buy", true, "", "25", "currency_gem"}},
      {"bought, on the active character", 3, true, true, true, {"In use", false, "Purchased", "", ""}},
      {"bought, not equipped", 3, true, false, false, {"Equip", true, "Purchased", "", ""}},
  };
  for (const PowerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from power 2 alone, so a purchase from the case before doesn't carry over.
    Player().powersPurchased = {2};
    if (c.bought) Player().powersPurchased.push_back(c.power);
    // Every character gets the same power, so the result doesn't depend on which one is active. In
    // the cases without the tested power they all wear power 2.
    for (CharacterStats& character : profile.Characters) character.powerID = c.equipped ? c.power : 2;
    ASSERT_TRUE(ui_->Click("inventory/tabs/Tab0"));
    ExpectLook(*s, PowerCell(c.power), c.look);
    const engine::ui::Widget* description = s->Ui().Find(PowerCell(c.power) + "/description");
    ASSERT_NE(description, nullptr);
    // The text is dimmed only for the power in use, so any alpha below 1 counts.
    EXPECT_EQ(description->alpha < 1.0f, c.descriptionDimmed);
    EXPECT_EQ(ui_->Text(PowerCell(c.power) + "/title"), Words(PowerStore::PowerFromID(c.power)->Title));
  }
}

// A level, the marks that must be lit at it, and the look of the cell.
struct ArtifactCase {
  int level;
  int marksOn;
  CellLook look;
};

// The price is that of the level to be bought, not the one owned: at level 2 the cell shows
// GetCost(3). At level 5 there is none left, so price and picture go and the button reads "Maxed".
TEST_F(StoreCellsTest, ArtifactCellsShowTheNextLevelsPriceAndTheirMarksUntilTheFifthLevel) {
  auto s = OpenOnHub();
  OpenStoreFrom(*s, "AbilitiesButton");
  const ArtifactProtoData& luck = *ArtifactStore::GetArtifactProtoData(4);
  const ArtifactCase cases[] = {
      {0, 0, {"Buy", true, "", std::to_string(luck.GetCost(1)), "currency_coin"}},
      {2, 2, {"Buy", true, "", std::to_string(luck.GetCost(3)), "currency_coin"}},
      {4, 4, {"Buy", true, "", std::to_string(luck.GetCost(5)), "currency_coin"}},
      {5, 5, {"Maxed", false, "", "", ""}},
  };
  for (const ArtifactCase& c : cases) {
    SCOPED_TRACE(c.level);
    // Sized by the store's list before index 4 is written, with all other artifacts back at level
    // 0.
    Player().artifactLevels.assign(ArtifactStore::Artifacts().size(), 0);
    Player().artifactLevels[4] = c.level;
    ASSERT_TRUE(ui_->Click("inventory/tabs/Tab1"));
    const std::string cell = ArtifactCell(4);
    ExpectLook(*s, cell, c.look);
    // The marks are numbered from 1. Only the number of lit ones is compared, not which they are.
    int on = 0;
    for (int mark = 1; mark <= StoreCellData::kRankMarks; ++mark) {
      const auto* sprite = s->Ui().Find<engine::ui::Sprite>(cell + "/ranks/rank" + std::to_string(mark));
      ASSERT_NE(sprite, nullptr);
      on += sprite->spriteName == "rank_on" ? 1 : 0;
    }
    EXPECT_EQ(on, c.marksOn);
    EXPECT_EQ(ui_->Text(cell + "/detail"), Words(luck._buffDescription)) << "the gem upgrade is told";
  }
}

// A quantity owned and the look that goes with it.
struct ConsumableCase {
  int owned;
  CellLook look;
};

// At the most a player may own, the button keeps its "Buy" label but is disabled and the price
// goes, unlike artifacts, whose label changes.
TEST_F(StoreCellsTest, ConsumableCellsShowWhatIsOwnedAndAPriceUntilTheMost) {
  auto s = OpenOnHub();
  OpenStoreFrom(*s, "UtilitiesButton");
  const auto multiplier = ConsumableStore::ConsumableFromID(2);
  const std::string price = std::to_string(multiplier->GetFinalCost());
  const ConsumableCase cases[] = {
      {0, {"Buy", true, "", price, "currency_coin"}},
      {3, {"Buy", true, "", price, "currency_coin"}},
      {ConsumableStore::maxOfEachConsumable, {"Buy", false, "", "", ""}},
  };
  for (const ConsumableCase& c : cases) {
    SCOPED_TRACE(c.owned);
    // The list is indexed by id, not by position, so it needs the highest id plus one entries.
    Player().consumablesPurchasedQuantity.assign(static_cast<std::size_t>(ConsumableStore::HighestConsumableId() + 1), 0);
    Player().consumablesPurchasedQuantity[2] = c.owned;
    ASSERT_TRUE(ui_->Click("inventory/tabs/Tab2"));
    ExpectLook(*s, ConsumableCell(2), c.look);
    EXPECT_EQ(ui_->Text(ConsumableCell(2) + "/count"), engine::Format(Words("Lbl_OwnedCount"), c.owned));
  }
}

struct CharacterCase {
  const char* name;
  bool unlocked;
  bool active;
  CellLook look;
};

// Unlike a power, a character that is bought but not in use shows no "Purchased" label beside
// "Equip".
TEST_F(StoreCellsTest, CharacterCellsShowTheirPriceUntilBoughtThenEquipOrInUse) {
  auto s = OpenOnHub();
  GameProfile& profile = *GameProfile::SharedInstance();
  ASSERT_TRUE(ui_->Click("idol_menu/bottom_panel/menu_button"));
  ASSERT_TRUE(ui_->Click("main_menu/CharactersButton"));
  const int position = 1;
  // A reference into the profile, so it follows the changes that the loop makes to the same entry.
  const CharacterStats& tobin = profile.Characters[position];
  const std::string price = std::to_string(tobin.GetFinalCost());
  const CharacterCase cases[] = {
      {"not bought", false, false, {"Buy", true, "", price, "currency_coin"}},
      {"bought, playing", true, true, {"In use", false, "Purchased", "", ""}},
      {"bought, not playing", true, false, {"Equip", true, "", "", ""}},
  };
  // Kept so that the cases where this character isn't playing can put the original one back.
  const int before = Player().activePlayerCharacter;
  for (const CharacterCase& c : cases) {
    SCOPED_TRACE(c.name);
    profile.Characters[position].unlocked = c.unlocked;
    Player().activePlayerCharacter = c.active ? position : before;
    ASSERT_TRUE(ui_->Click("world/tabs/characters"));
    // One frame lets the list settle after the click before its cells are read.
    Frames(*s, 1);
    ExpectLook(*s, CharacterCell(position), c.look);
    EXPECT_EQ(ui_->Text(CharacterCell(position) + "/title"), tobin.displayName);
  }
}

// The list puts entries in ascending priority, ties in the order of their ids, and negative
// priorities before the rest (as numbers, not as their names would sort).
TEST_F(StoreCellsTest, CellsFollowTheirPrioritiesAsNumbersWithTiesByIdWhateverTheirNames) {
  auto s = OpenOnHub();
  OpenStoreFrom(*s, "UpgradesButton");
  struct Priority {
    int power;
    int priority;
  };
  // Names "Cell_-0000002..." sort after "Cell_-0000001..."; ids 4 and 5 tie.
  const Priority priorities[] = {{0, -1}, {1, -2}, {2, -100}, {3, 7}, {4, 7}, {5, 7}, {6, 0}, {7, 50}, {8, 30}};
  // The priorities are changed in the shared store data, so the tab is clicked afterwards to have
  // the list sorted again.
  for (const Priority& p : priorities) PowerStore::PowerFromID(p.power)->SortPriority = p.priority;
  ASSERT_TRUE(ui_->Click("inventory/tabs/Tab0"));
  Frames(*s, 1);
  // Priorities in this order: -100, -2, -1, 0, then 7 three times with ids 3, 4 and 5, then 30 and
  // 50. Power 8 therefore comes before power 7.
  const int order[] = {2, 1, 0, 6, 3, 4, 5, 8, 7};
  // Higher than any cell's top, so the first comparison passes.
  float above = 1.0e9f;
  for (const int power : order) {
    SCOPED_TRACE(power);
    const engine::ui::Widget* cell = s->Ui().Find(PowerCell(power));
    ASSERT_NE(cell, nullptr);
    // The y axis points up, so a cell further down has a smaller top.
    const float top = cell->WorldRect().max.y;
    EXPECT_LT(top, above) << "each cell sits below the one before it";
    above = top;
  }
  const auto& cells = s->Screens().inventoryVC->Powers().childCells;
  // The list's own order has to agree with the positions on screen.
  for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->Data()->PowerID, order[i]);
}

}  // namespace

namespace {

// Each main-menu button opens its page; the page's tab is the lit one and only its panel shows.
TEST_F(StoreCellsTest, EachStoreButtonOpensItsPageWithItsTabLit) {
  const char* buttons[] = {"UpgradesButton", "AbilitiesButton", "UtilitiesButton"};
  const char* panels[] = {"inventory/powers", "inventory/artifacts", "inventory/consumables"};
  auto s = OpenOnHub();
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(buttons[page]);
    // The store is still open from the turn before, and OpenStoreFrom starts at the hub.
    s->Screens().ShowIdolMenu();
    Seconds(*s, 1.2f);  // the hub's panel comes in again
    OpenStoreFrom(*s, buttons[page]);
    EXPECT_EQ(s->Screens().inventoryVC->Page(), page);
    EXPECT_EQ(ui_->Text("inventory/title"), Words("Ttl_Store"));
    for (int other = 0; other < 3; ++other) {
      EXPECT_EQ(ui_->IsShown(panels[other]), other == page);
      const auto* tab = s->Ui().Find<engine::ui::Button>("inventory/tabs/Tab" + std::to_string(other));
      ASSERT_NE(tab, nullptr);
      // The lit tab is recognised by its green sprite, and the other two must not have it.
      EXPECT_EQ(tab->normalSprite == "btn_green", other == page);
    }
  }
}

}  // namespace
