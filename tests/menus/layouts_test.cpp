#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui/layout_loader.h"
#include "localisation/ui_localize.h"
#include "menus_fixture.h"
#include "support/log_capture.h"

namespace {

// Every menu layout loads as written: a field the loader had to replace by its default is
// a layout fault a player would see.
TEST(MenuLayouts, LoadWithoutWarnings) {
  for (const char* layout : {"ui/settings", "ui/stats", "ui/world", "ui/world_cell", "ui/objectives",
                             "ui/objective_cell"}) {
    LogCapture log;
    engine::ui::LayoutLoader loader;
    UILocalize::RegisterWith(loader);
    EXPECT_NE(loader.LoadResource(layout), nullptr) << layout;
    for (std::size_t i = 0; i < log.lines.size(); ++i) {
      EXPECT_EQ(log.levels[i], engine::LogLevel::Log) << layout << ": " << log.lines[i];
    }
  }
}

// Each screen finds every part it drives: a renamed widget would silently do nothing.
TEST_F(MenusTest, EveryScreenFindsThePartsItDrives) {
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
  const std::vector<std::string> parts = {
      "settings/main/music_slider", "settings/main/sound_slider", "settings/main/sensitivity_slider",
      "settings/main/tutorial_box", "settings/main/autopost_box", "settings/main/quality_low",
      "settings/main/quality_medium", "settings/main/quality_high", "settings/main/language_button/name",
      "stats/single_run/LabelHighScore#", "stats/lifetime/LabelTotalGems#", "stats/multiplier/value",
      "world/environments/list/cell0/status", "objectives/current/list/slot0/title",
      "objectives/current/list/activity/collect", "objectives/current/countdown"};
  for (const std::string& part : parts) EXPECT_NE(g->session->Ui().Find(part), nullptr) << part;
}

}  // namespace
