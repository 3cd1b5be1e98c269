#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/player_prefs.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_test_driver.h"
#include "game/binding_fixture.h"
#include "game/window_session.h"
#include "localisation/localization.h"
#include "pickups/artifact_store.h"
#include "pickups/consumable_store.h"
#include "pickups/power_store.h"
#include "profile/game_profile.h"
#include "screens/scripted_content.h"
#include "ui/store_cell_data.h"
#include "ui/ui_inventory_view_controller_qix.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_okay_dialog_qix.h"

// The window's game without a window on a private data folder, opened on the hub of a
// returning player who has seen the menus' hints (unless a test wants them), with scripted
// content delivery; the store is reached through the main menu as a player would.
class StoreTest : public BindingTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr const char* kAllHintsSeen = "0,1,2,3,4";

  std::unique_ptr<game::WindowSession> OpenOnHub(const char* hintsSeen = kAllHintsSeen,
                                                 const std::function<void()>& beforeStart = {}) {
    auto session = std::make_unique<game::WindowSession>(Options(5), false);
    session->UseContentDelivery(&content_);
    engine::PlayerPrefs::SetInt("FT", 1);
    if (hintsSeen != nullptr) engine::PlayerPrefs::SetString("menuTutorials", hintsSeen);
    if (beforeStart) beforeStart();
    session->StartOnHub(720);
    Seconds(*session, 1.2f);  // the hub's panel is in
    ui_ = std::make_unique<engine::ui::UiTestDriver>(session->Ui());
    return session;
  }
  static void Frames(game::WindowSession& s, int frames) {
    for (int i = 0; i < frames; ++i) s.StepFrame(kDt);
  }
  static void Seconds(game::WindowSession& s, float seconds) { Frames(s, static_cast<int>(seconds * 60.0f + 0.5f)); }

  // Hub → main menu → the store button; one frame lays the cells out.
  void OpenStoreFrom(game::WindowSession& s, const char* menuButton) {
    ASSERT_TRUE(ui_->Click("idol_menu/bottom_panel/menu_button"));
    const auto opened = ui_->Click(std::string("main_menu/") + menuButton);
    ASSERT_TRUE(opened) << opened.reason;
    Frames(s, 1);
  }

  // Scrolls the cell's list, as a drag would, until the cell's buy button can be pressed.
  void ScrollTo(game::WindowSession& s, const std::string& cell) {
    engine::ui::Widget* widget = s.Ui().Find(cell);
    ASSERT_NE(widget, nullptr) << cell;
    engine::ui::ScrollView* view = nullptr;
    for (engine::ui::Widget* up = widget->Parent(); up != nullptr && view == nullptr; up = up->Parent()) {
      view = dynamic_cast<engine::ui::ScrollView*>(up);
    }
    ASSERT_NE(view, nullptr) << cell;
    view->ResetPosition();
    while (ui_->WhyUnreachable(cell + "/buy") && view->Offset().y < view->MaxOffset().y) view->ScrollBy({0.0f, 31.0f});
    ASSERT_FALSE(ui_->WhyUnreachable(cell + "/buy")) << *ui_->WhyUnreachable(cell + "/buy");
  }

  static std::string PowerCell(int id) {
    const auto power = PowerStore::PowerFromID(id);
    return "inventory/powers/scroll/grid/" + StoreCellData::CellName(power->SortPriority, power->Title);
  }
  static std::string ArtifactCell(int id) {
    const ArtifactProtoData* artifact = ArtifactStore::GetArtifactProtoData(id);
    return "inventory/artifacts/scroll/grid/" + StoreCellData::CellName(artifact->_sortPriority, artifact->_title);
  }
  static std::string ConsumableCell(int pid) {
    const auto consumable = ConsumableStore::ConsumableFromID(pid);
    return "inventory/consumables/scroll/grid/" + StoreCellData::CellName(consumable->SortPriority, consumable->Title);
  }
  static std::string CharacterCell(int position) {
    const CharacterStats& character = GameProfile::SharedInstance()->Characters[static_cast<std::size_t>(position)];
    return "world/characters/scroll/grid/" + StoreCellData::CellName(character.SortPriority, character.displayName);
  }
  static std::string Words(const std::string& key) { return Localization::SharedInstance().Get(key); }

  // The save file goes; a press that saves writes it again.
  static void RemoveSaves() {
    std::filesystem::remove(GameProfile::GetFullSaveFilePath());
    std::filesystem::remove(GameProfile::GetFullSaveFilePathBackup());
  }
  static bool SaveWritten() { return std::filesystem::exists(GameProfile::GetFullSaveFilePath()); }

  ScriptedContent content_;
  std::unique_ptr<engine::ui::UiTestDriver> ui_;
};
