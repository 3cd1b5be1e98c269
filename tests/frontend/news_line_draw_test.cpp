/*
 * Runs a real session on the hub, gives the news line a text wider than its box, and compares what
 * the draw list holds with where the widgets are. Stepping the session scrolls the label, Draw
 * then turns the widget tree into screen items, and the label's rectangle decides whether a text
 * item is expected. The engine is shared by the whole process, so the fixture resets it before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/scroll_view.h"
#include "frontend/draw_list.h"
#include "frontend/widget_draw.h"
#include "game/window_session.h"
#include "ui/ui_idol_menu_view_controller_qix.h"
#include "ui/ui_manager_qix.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The hub's news line as the window draws it: however long the line, only the part inside its
// box reaches the screen.
class NewsLineDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Shared().Reset();
    game::GameOptions options;
    options.seed = 3;
    session = std::make_unique<game::WindowSession>(options, /*scratchProfile=*/true);
    session->StartOnHub(720);
  }
  void TearDown() override {
    // The session goes first, while the engine it ran on still holds its state; only then is the
    // engine reset.
    session.reset();
    engine::Engine::Shared().Reset();
  }

  frontend::DrawList Draw() const {
    std::vector<engine::ui::DrawItem> items;
    session->Ui().CollectDrawList(items);
    frontend::DrawList list;
    frontend::AppendWidgets(items, mapping, list);
    return list;
  }

  const frontend::ScreenMapping mapping = frontend::ScreenMapping::For(1280, 720);
  std::unique_ptr<game::WindowSession> session;
};

TEST_F(NewsLineDrawTest, ALongLineIsDrawnOnlyInsideItsBoxWhileItScrolls) {
  std::string line = "   ";
  for (int i = 0; i < 3; ++i) line += "Snow has reached the forest paths, and the pack is faster this week.        ";
  session->Screens().idolMenuVC->SetNewsLine(line);
  const engine::ui::Widget* box = session->Ui().Top().Find("idol_menu/news");
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->Type(), engine::ui::WidgetType::ScrollView);
  const engine::ui::Rect boxRect = box->WorldRect();
  const glm::vec2 boxLow = mapping.ToPixels(boxRect.min);
  // Only the scale applies to a size; the corner above goes through the full mapping because it is
  // a position.
  const glm::vec2 boxSize = (boxRect.max - boxRect.min) * mapping.scale;

  // Guards against an empty pass: if the line were out of view at every stop, the clip checks
  // would be skipped each time.
  bool everDrawn = false;
  // At the start, a while in, and long enough in for the line to have come round again.
  for (const int frames : {60, 1200, 1800}) {
    SCOPED_TRACE(frames);
    // The stops add up, so the checks fall after 60, 1260 and 3060 frames, which is 1, 21 and 51
    // seconds of scrolling.
    for (int i = 0; i < frames; ++i) session->StepFrame(kDt);
    const frontend::DrawList list = Draw();
    const frontend::ScreenDraw* drawn = nullptr;
    for (const frontend::ScreenDraw& item : list.screen) {
      // The item is recognised by its whole text, so the line must reach the draw list uncut;
      // clipping is a rectangle beside the text, not a shorter string.
      if (item.isText && item.text.text == line) drawn = &item;
    }
    const engine::ui::Widget* label = session->Ui().Top().Find("idol_menu/news/news_label");
    ASSERT_NE(label, nullptr);
    const engine::ui::Rect labelRect = label->WorldRect();
    const bool inView = labelRect.max.x > boxRect.min.x && labelRect.min.x < boxRect.max.x;
    // Checks both directions: a label overlapping the box must be drawn, and one scrolled wholly
    // past either side must not be.
    ASSERT_EQ(drawn != nullptr, inView);
    if (drawn == nullptr) continue;
    everDrawn = true;
    EXPECT_GT(labelRect.max.x - labelRect.min.x, boxRect.max.x - boxRect.min.x) << "the line is wider than its box";
    ASSERT_TRUE(drawn->text.clipped);
    // The clip holds the lower corner in x and y and the size in z and w, each allowed half a
    // pixel of rounding.
    EXPECT_NEAR(drawn->text.clip.x, boxLow.x, 0.5f);
    EXPECT_NEAR(drawn->text.clip.y, boxLow.y, 0.5f);
    EXPECT_NEAR(drawn->text.clip.z, boxSize.x, 0.5f);
    EXPECT_NEAR(drawn->text.clip.w, boxSize.y, 0.5f);
  }
  EXPECT_TRUE(everDrawn);
}

}  // namespace
