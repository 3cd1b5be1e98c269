/*
 * Drives the two tabs of the world screen, environments and characters, by widget path. What an
 * environment cell says comes from the set manager, which asks a presence object that a test can
 * replace, while the prompts behind a click ask the content delivery that the fixture hands to the
 * session. The character cells are compared with the profile. The lists need a frame after their
 * tab is shown before their cells are laid out, so the tests step one first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text_format.h"
#include "localisation/localization.h"
#include "menus_fixture.h"
#include "profile/game_profile.h"
#include "track/environment_set_manager.h"
#include "track/environment_set_presence.h"
#include "ui/all_content_present.h"
#include "ui/store_cell_data.h"

namespace {

// A device that has every set but "amb".
class AllButOneSet : public EnvironmentSetPresence {
 public:
  bool IsSetPresent(const EnvironmentSetBootstrapData& set) const override { return set.SetCode != "amb"; }
};

// The screens are told that the art and every world can be had, so the cells' prompts run
// through; which worlds are on the device is the set manager's to say.
class WorldTest : public MenusTest {
 protected:
  // Only the address is taken here, so it does not matter that the member is constructed after the
  // base. Open reads the pointer later and hands it to the session before the start.
  WorldTest() { content = &everythingAtHand_; }

 private:
  AllContentPresent everythingAtHand_;
};

TEST_F(WorldTest, EnvironmentCellsSayWhetherTheirContentIsPresent) {
  auto g = Open();
  AllButOneSet status;
  Localization& words = Localization::SharedInstance();
  EnvironmentSetManager& manager = EnvironmentSetManager::SharedInstance();
  const auto& sets = manager.BootstrapList();
  ASSERT_GE(sets.size(), 2u);

  g->world->ShowTab(UIWorldOfQixViewControllerQix::kEnvironmentsTab);
  g->Frames(1);  // the list lays its cells out
  for (std::size_t i = 0; i < sets.size(); ++i) {
    // Still with the built-in presence: the status depends on the Embedded flag alone.
    EXPECT_EQ(g->ui->Text("world/environments/list/cell" + engine::ToText(i) + "/status"),
              words.Get(sets[i].Embedded ? "Lbl_Installed" : "Lbl_Download_Cap"))
        << "only what the game ships with is present before any download";
  }
  manager.SetPresence(status);
  const auto pressed = g->ui->Click("world/environments/list/cell0");  // the list is shown afresh
  ASSERT_TRUE(pressed) << pressed.reason;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const std::string cell = "world/environments/list/cell" + engine::ToText(i);
    EXPECT_NE(g->ui->Text(cell + "/title"), sets[i].SetCode) << "the set's own name, not its code";
    // A set the game ships with is present whatever the downloads say; any other only when
    // its content is on the device.
    const bool present = sets[i].Embedded || sets[i].SetCode != "amb";
    EXPECT_EQ(manager.IsLocallyAvailable(sets[i].SetCode), present) << sets[i].SetCode;
    EXPECT_EQ(g->ui->Text(cell + "/status"), words.Get(present ? "Lbl_Installed" : "Lbl_Download_Cap"));
  }
  EXPECT_FALSE(g->ui->IsShown("world/characters"));
  // The manager is shared and the replacement is a local object, so the built-in presence is put
  // back before the test ends.
  manager.SetPresence(BuiltInSetPresence::Shared());
}

TEST_F(WorldTest, TheFirstTwoCellsRunTheDownloadPromptsAndTheOthersDoNot) {
  auto g = Open();
  g->world->ShowTab(UIWorldOfQixViewControllerQix::kEnvironmentsTab);
  g->Frames(1);
  struct Press {
    const char* cell;
    int sequencesStarted;
  };
  for (const Press press : {Press{"cell0", 1}, Press{"cell1", 1}, Press{"cell2", 0}}) {
    // The counter only grows in meaning by comparison: a press on cell0 or cell1 must add 1, a
    // press on cell2 nothing.
    const int before = g->manager->showCounter;
    ASSERT_TRUE(g->ui->Click(std::string("world/environments/list/") + press.cell)) << press.cell;
    // Gives a sequence that was started the time to run through before the test asks whether one
    // is still in progress.
    g->Frames(2);
    EXPECT_EQ(g->manager->showCounter - before, press.sequencesStarted) << press.cell;
    EXPECT_FALSE(g->manager->IsPromptSequenceInProgress()) << "everything is present, so the prompts pass";
    EXPECT_TRUE(g->world->IsShowing());
  }
}

TEST_F(WorldTest, TheCharactersTabListsTheCharactersInTheirOrderOwnedOrNot) {
  auto g = Open();
  g->world->ShowTab(UIWorldOfQixViewControllerQix::kCharactersTab);
  g->Frames(1);  // the list lays its cells out
  EXPECT_FALSE(g->ui->IsShown("world/environments"));
  const GameProfile& profile = *GameProfile::SharedInstance();
  ASSERT_FALSE(profile.CharacterOrder.empty());
  // Starts higher than a cell can lie, so the first one passes. After that the top edge of each
  // cell must be below the one before, with y growing upwards.
  float above = 1.0e9f;
  for (const int id : profile.CharacterOrder) {
    // The order list holds ids, and an id is the index into Characters.
    const CharacterStats& character = profile.Characters[static_cast<std::size_t>(id)];
    // The cell's name is built from sort priority and display name by the same helper the store
    // cells offer, so the path is not spelt out here.
    const std::string cell =
        "world/characters/scroll/grid/" + StoreCellData::CellName(character.SortPriority, character.displayName);
    SCOPED_TRACE(cell);
    EXPECT_EQ(g->ui->Text(cell + "/title"), character.displayName);
    EXPECT_EQ(g->ui->IsShown(cell + "/CostLabel"), !character.unlocked) << "a price until bought";
    const engine::ui::Widget* widget = g->session->Ui().Find(cell);
    ASSERT_NE(widget, nullptr);
    EXPECT_LT(widget->WorldRect().max.y, above) << "in the profile's order of characters";
    above = widget->WorldRect().max.y;
  }
  ASSERT_TRUE(g->ui->Click("world/tabs/environments"));
  EXPECT_TRUE(g->ui->IsShown("world/environments"));
  ASSERT_TRUE(g->ui->PressBack());
  EXPECT_FALSE(g->world->IsShowing());
}

}  // namespace
