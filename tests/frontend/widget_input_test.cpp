#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "frontend/sdl_input_feed.h"
#include "frontend/sdl_test_events.h"
#include "frontend/widget_draw.h"

namespace {

// A window twice the virtual screen, a button in the top-left corner of the interface, and
// a modal dialog that can be opened over everything.
class WidgetInputTest : public ::testing::Test {
 protected:
  WidgetInputTest() : mapping(frontend::ScreenMapping::For(2560, 1440)), pointer(root, mapping) {
    feed.SetWindowSize(2560, 1440);
    feed.SetPointerSink(&pointer);
    button = &root.Top().Add<engine::ui::Button>("pause_button");
    button->SetAnchor({0.0f, 1.0f});
    button->position = {64.0f, -64.0f};
    button->size = {96.0f, 96.0f};
    button->onClick.Connect([this](engine::ui::Button&) { ++clicks; });
    dialog = &root.Top().Add<engine::ui::Panel>("dialog");
    dialog->modal = true;
    dialog->SetDepth(10);
    dialog->anchorMin = {0.0f, 0.0f};
    dialog->anchorMax = {1.0f, 1.0f};
    dialog->size = {0.0f, 0.0f};
    dialog->interactive = true;  // its backdrop swallows presses
    dialog->SetActive(false);
  }

  void Mouse(std::uint32_t type, int x, int y) { feed.Handle(MouseEvent(type, x, y)); }
  void Finger(std::uint32_t type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 5;
    e.tfinger.x = x;
    e.tfinger.y = y;
    feed.Handle(e);
  }

  engine::Input input;
  frontend::SdlInputFeed feed{input};
  engine::ui::UiRoot root;
  frontend::ScreenMapping mapping;
  frontend::WidgetPointer pointer;
  engine::ui::Button* button = nullptr;
  engine::ui::Panel* dialog = nullptr;
  int clicks = 0;
};

TEST_F(WidgetInputTest, MappingKeepsTheAspectAndRoundTrips) {
  EXPECT_FLOAT_EQ(mapping.scale, 2.0f);
  const frontend::ScreenMapping wide = frontend::ScreenMapping::For(1600, 720);
  EXPECT_FLOAT_EQ(wide.scale, 1.0f);
  EXPECT_FLOAT_EQ(wide.offset.x, 160.0f);  // bars at the sides
  const glm::vec2 back = wide.ToVirtual(wide.ToPixels({100.0f, 200.0f}));
  EXPECT_FLOAT_EQ(back.x, 100.0f);
  EXPECT_FLOAT_EQ(back.y, 200.0f);
}

TEST_F(WidgetInputTest, APressOnAButtonClicksItAndNeverBecomesASwipe) {
  // The button's centre is 64 virtual units in from the top left: 128 window pixels.
  Mouse(SDL_MOUSEBUTTONDOWN, 128, 128);
  Mouse(SDL_MOUSEMOTION, 128, 400);  // a drag that would read as a swipe down
  Mouse(SDL_MOUSEBUTTONUP, 128, 128);
  input.BeginFrame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetMouseButtonDown(engine::MouseButton::Left));
  input.BeginFrame();
  EXPECT_FALSE(input.GetMouseButtonUp(engine::MouseButton::Left));

  // A finger on the button is the button's too.
  Finger(SDL_FINGERDOWN, 128.0f / 2560.0f, 128.0f / 1440.0f);
  Finger(SDL_FINGERUP, 128.0f / 2560.0f, 128.0f / 1440.0f);
  input.BeginFrame();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(WidgetInputTest, PressesOnTheWorldStayTouchesUnlessADialogIsUp) {
  Mouse(SDL_MOUSEBUTTONDOWN, 1280, 720);
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);
  Mouse(SDL_MOUSEBUTTONUP, 1280, 720);
  input.BeginFrame();
  input.BeginFrame();

  dialog->SetActive(true);
  Mouse(SDL_MOUSEBUTTONDOWN, 1280, 720);
  Mouse(SDL_MOUSEBUTTONUP, 1280, 720);
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 0);
  // Behind the dialog the button is out of reach.
  Mouse(SDL_MOUSEBUTTONDOWN, 128, 128);
  Mouse(SDL_MOUSEBUTTONUP, 128, 128);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
