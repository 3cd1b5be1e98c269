#include <gtest/gtest.h>

#include "engine/ui/check_box.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_root.h"
#include "frontend/widget_draw.h"

namespace {

// Sliders and tick boxes drawn with the flat pictures of the interface: a slider fills up to
// its value and carries its thumb there; a box shows its tick only while it is on.
class ControlDrawTest : public ::testing::Test {
 protected:
  ControlDrawTest() {
    slider = &root.Top().Add<engine::ui::Slider>("slider");
    slider->size = {400.0f, 40.0f};
    slider->position = {0.0f, 100.0f};
    box = &root.Top().Add<engine::ui::CheckBox>("box");
    box->size = {50.0f, 50.0f};
    box->position = {0.0f, -100.0f};
  }
  frontend::DrawList Draw() {
    std::vector<engine::ui::DrawItem> items;
    root.CollectDrawList(items);
    frontend::DrawList list;
    frontend::AppendWidgets(items, frontend::ScreenMapping::For(1280, 720), list);
    return list;
  }

  engine::ui::UiRoot root;
  engine::ui::Slider* slider = nullptr;
  engine::ui::CheckBox* box = nullptr;
};

TEST_F(ControlDrawTest, ASliderFillsToItsValueAndABoxTicksWhileOn) {
  struct Case {
    float value;
    bool ticked;
    std::size_t rects;  // slider track, fill (none when empty), thumb; box frame, tick
  };
  const Case cases[] = {{0.25f, false, 4}, {1.0f, true, 5}, {0.0f, true, 4}};
  for (const Case& c : cases) {
    slider->SetValue(c.value);
    box->SetValueSilently(c.ticked);
    const frontend::DrawList list = Draw();
    ASSERT_EQ(list.screen.size(), c.rects) << c.value;
    const float track = list.screen[0].sprite.size.x;
    if (c.value > 0.0f) EXPECT_NEAR(list.screen[1].sprite.size.x, track * c.value, 0.5f) << c.value;
    const auto& thumb = list.screen[c.value > 0.0f ? 2 : 1].sprite;
    EXPECT_NEAR(thumb.position.x + thumb.size.x * 0.5f, list.screen[0].sprite.position.x + track * c.value, 0.5f);
  }
}

// A label of several lines draws each line, top to bottom, the block centred on the label.
TEST_F(ControlDrawTest, ALabelOfSeveralLinesDrawsOneLineUnderAnother) {
  slider->SetActive(false);
  box->SetActive(false);
  auto& label = root.Top().Add<engine::ui::Label>("label");
  label.size = {600.0f, 200.0f};
  label.SetText("one\ntwo\nthree");
  const frontend::DrawList list = Draw();
  ASSERT_EQ(list.screen.size(), 3u);
  const char* lines[] = {"one", "two", "three"};
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(list.screen[i].isText);
    EXPECT_EQ(list.screen[i].text.text, lines[i]);
  }
  EXPECT_GT(list.screen[0].text.position.y, list.screen[1].text.position.y) << "the first line on top";
  EXPECT_NEAR(list.screen[1].text.position.y, 360.0f, 0.5f) << "the middle line where one line would sit";
}

}  // namespace
