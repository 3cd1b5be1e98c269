#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/label.h"
#include "engine/ui/master_fonts.h"
#include "engine/ui/ui_root.h"
#include "frontend/widget_draw.h"

namespace {

using engine::ui::MasterFonts;

struct LabelFontTest : ::testing::Test {
  ~LabelFontTest() override { MasterFonts::Reset(); }

  // The font file each label's text is drawn with this frame, in draw order.
  std::vector<std::string> FontsDrawn() {
    std::vector<engine::ui::DrawItem> items;
    root.CollectDrawList(items);
    frontend::DrawList list;
    frontend::AppendWidgets(items, frontend::ScreenMapping::For(1280, 720), list);
    std::vector<std::string> fonts;
    for (const frontend::ScreenDraw& draw : list.screen) {
      if (draw.isText) fonts.emplace_back(draw.text.fontFile);
    }
    return fonts;
  }

  engine::ui::Label& AddLabel(const char* name, const char* font) {
    auto& label = root.Top().Add<engine::ui::Label>(name);
    label.SetText("words");
    label.font = font;
    return label;
  }

  engine::ui::UiRoot root;
};

TEST_F(LabelFontTest, LabelsDrawWithTheMasterFontTheyNameAsItIsNow) {
  AddLabel("plain", "");
  AddLabel("title", "title");
  AddLabel("device", "Roboto");  // a system-font name draws with the main font
  EXPECT_EQ(FontsDrawn(), (std::vector<std::string>{"", "", ""}));  // the window's own font
  MasterFonts::SetFile(MasterFonts::Slot::Main, "latin.ttf");
  MasterFonts::SetFile(MasterFonts::Slot::Title, "latin-title.ttf");
  EXPECT_EQ(FontsDrawn(), (std::vector<std::string>{"latin.ttf", "latin-title.ttf", "latin.ttf"}));
  // A language switch points the slots elsewhere: the next frame follows.
  MasterFonts::SetFile(MasterFonts::Slot::Main, "cjk.ttc");
  EXPECT_EQ(FontsDrawn(), (std::vector<std::string>{"cjk.ttc", "latin-title.ttf", "cjk.ttc"}));
}

}  // namespace
