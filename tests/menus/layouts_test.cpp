/*
 * Checks the menu layouts first as data and then as live screens. Two tests go through the same
 * eight layout names, once by building each with the loader and reading the log, once by parsing
 * the raw JSON and comparing its keys with a table kept here. The last test opens a game through
 * the fixture and looks up widgets by path under its interface root. The log shows what the loader
 * complains of, the key table what it passes over in silence, and the path list what a screen
 * would look for in vain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/layout_loader.h"
#include "localisation/ui_localize.h"
#include "menus_fixture.h"
#include "support/log_capture.h"

namespace {

// Every menu layout loads as written: a field the loader had to replace by its default is
// a layout fault a player would see.
TEST(MenuLayouts, LoadWithoutWarnings) {
  for (const char* layout : {"ui/settings", "ui/stats", "ui/world", "ui/world_cell", "ui/objectives",
                             "ui/objective_cell", "ui/inventory", "ui/store_cell"}) {
    // A new capture for each layout, in place before the loader exists, so a line logged for one
    // layout is not blamed on the next.
    LogCapture log;
    engine::ui::LayoutLoader loader;
    UILocalize::RegisterWith(loader);
    EXPECT_NE(loader.LoadResource(layout), nullptr) << layout;
    for (std::size_t i = 0; i < log.lines.size(); ++i) {
      // Levels and lines run in parallel: entry i of one belongs to entry i of the other. A plain
      // Log line is allowed, any other level fails and prints its text.
      EXPECT_EQ(log.levels[i], engine::LogLevel::Log) << layout << ": " << log.lines[i];
    }
  }
}

// The loader keeps its defaults for keys it does not know, silently: a misspelt key ("cellSize"
// for "cell") would leave a list's rows piled up. Every key of a menu layout is one the
// loader reads for that kind of widget.
TEST(MenuLayouts, UseOnlyKeysTheLoaderReads) {
  const std::set<std::string> common = {"type", "name", "anchor", "anchorMin", "anchorMax", "pivot", "pos", "size",
                                        "scale", "active", "depth", "layer", "modal", "interactive", "alpha",
                                        "color", "tags", "components", "children", "enabled"};
  // Holds what a type adds to the common keys. A panel adds none but still needs its entry, since
  // a type not found here fails the check.
  const std::map<std::string, std::set<std::string>> byType = {
      {"panel", {}},
      {"label", {"text", "font", "fontSize", "align"}},
      {"sprite", {"atlas", "sprite", "fill", "fillDirection", "fillInvert"}},
      {"button", {"sprite", "hoverSprite", "pressedSprite", "disabledSprite"}},
      {"checkbox", {"group", "optionCanBeNone", "sprite", "value"}},
      {"slider", {"direction", "steps", "sprite", "value"}},
      {"grid", {"cell", "maxPerLine", "arrangement", "hideInactive", "orderByName"}},
      {"scrollview", {"movement", "content"}},
  };
  // A std::function, because the lambda calls itself for the children.
  std::function<void(const engine::Json&, const std::string&)> check = [&](const engine::Json& node,
                                                                          const std::string& where) {
    ASSERT_TRUE(node.is_object()) << where;
    const std::string type = node.value("type", "");
    const auto known = byType.find(type);
    // A failed assertion leaves this call only: the children of the unknown node are skipped, its
    // siblings are still checked.
    ASSERT_NE(known, byType.end()) << where << ": type " << type;
    const std::string path = where + "/" + node.value("name", "?");
    for (const auto& [key, value] : node.items()) {
      // Which keys pass depends on the type: "cell" is accepted on a grid and reported on a label.
      EXPECT_TRUE(common.count(key) || known->second.count(key)) << path << ": " << key;
    }
    if (const auto children = node.find("children"); children != node.end()) {
      for (const auto& child : *children) check(child, path);
    }
  };
  for (const char* layout : {"ui/settings", "ui/stats", "ui/world", "ui/world_cell", "ui/objectives",
                             "ui/objective_cell", "ui/inventory", "ui/store_cell"}) {
    const auto text = engine::Resources::Shared().LoadText(layout);
    ASSERT_TRUE(text) << layout;
    const auto json = engine::ParseJson(*text);
    ASSERT_TRUE(json) << layout;
    check(*json, layout);
  }
}

// Each screen finds every part it drives: a renamed widget would silently do nothing.
TEST_F(MenusTest, EveryScreenFindsThePartsItDrives) {
  // Captures from before the game opens, so messages logged while the screens are built count as
  // well.
  LogCapture log;
  auto g = Open();
  g->settings->appear();
  g->stats->appear();
  g->world->ShowTab(0);
  g->objectives->ShowPage(0);
  for (const std::string& line : log.lines) {
    EXPECT_EQ(line.find("is missing"), std::string::npos) << line;
    EXPECT_EQ(line.find("could not be loaded"), std::string::npos) << line;
  }
  // Being found is enough here; whether the part is shown is not asked.
  const std::vector<std::string> parts = {
      "settings/main/music_slider", "settings/main/sound_slider", "settings/main/sensitivity_slider",
      "settings/main/tutorial_box", "settings/main/autopost_box", "settings/main/quality_low",
      "settings/main/quality_medium", "settings/main/quality_high", "settings/main/language_button/name",
      "stats/single_run/LabelHighScore#", "stats/lifetime/LabelTotalGems#", "stats/multiplier/value",
      "world/environments/list/cell0/status", "objectives/current/list/slot0/title",
      "objectives/current/daily/activity/collect", "objectives/current/countdown", "inventory/title",
      "inventory/tabs/Tab0", "inventory/tabs/Tab2", "inventory/powers/scroll/grid", "inventory/artifacts/scroll/grid",
      "inventory/consumables/scroll/grid", "world/characters/scroll/grid"};
  for (const std::string& part : parts) EXPECT_NE(g->session->Ui().Find(part), nullptr) << part;
}

}  // namespace
