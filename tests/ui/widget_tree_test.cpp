/*
 * Checks the widget tree without any input: where rectangles land, how activity and alpha pass
 * down, draw order, destruction, and the grid and scroll containers. Expected positions are worked
 * out on a virtual screen of 1280 x 720 with y pointing up. Grid cells and the freeing of
 * destroyed widgets are settled by a frame or an explicit reposition, so those tests call one
 * before they look.
 */
#include <gtest/gtest.h>

#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_root.h"

namespace engine::ui {
namespace {

// Compares one coordinate at a time with float tolerance, so a failure names the edge that is off.
void ExpectRect(const Rect& rect, Vec2 min, Vec2 max) {
  EXPECT_FLOAT_EQ(rect.min.x, min.x);
  EXPECT_FLOAT_EQ(rect.min.y, min.y);
  EXPECT_FLOAT_EQ(rect.max.x, max.x);
  EXPECT_FLOAT_EQ(rect.max.y, max.y);
}

TEST(WidgetLayout, AnchorsPlaceWidgetsOnTheVirtualScreen) {
  UiRoot root;
  Widget& screen = root.Top().Add<Panel>("screen");
  screen.anchorMin = {0.0f, 0.0f};
  screen.anchorMax = {1.0f, 1.0f};
  // With the anchors spread apart, size is added to the span between them, so zero fills the
  // parent exactly.
  screen.size = {0.0f, 0.0f};
  ExpectRect(screen.WorldRect(), {0, 0}, {1280, 720});

  // Top-right corner, 16 in from both edges, y up.
  Widget& corner = screen.Add<Panel>("corner");
  corner.SetAnchor({1.0f, 1.0f});
  corner.pivot = {1.0f, 1.0f};
  corner.position = {-16.0f, -16.0f};
  corner.size = {100.0f, 50.0f};
  // The pivot is the top-right corner: 1280 - 16 = 1264 and 720 - 16 = 704. Taking off 100 and 50
  // gives 1164 and 654.
  ExpectRect(corner.WorldRect(), {1164, 654}, {1264, 704});

  // A stretched child with a margin of 10 inside the corner panel.
  Widget& inner = corner.Add<Panel>("inner");
  inner.anchorMin = {0.0f, 0.0f};
  inner.anchorMax = {1.0f, 1.0f};
  // A negative size shrinks the stretched span: 100 - 20 = 80 and 50 - 20 = 30, which leaves 10
  // free on each side.
  inner.size = {-20.0f, -20.0f};
  ExpectRect(inner.WorldRect(), {1174, 664}, {1254, 694});
}

TEST(WidgetLayout, ScaleShrinksAroundThePivotAndCarriesToChildren) {
  UiRoot root;
  Widget& bar = root.Top().Add<Panel>("bar");  // centred, 100 x 100
  Widget& child = bar.Add<Panel>("child");
  child.SetAnchor({1.0f, 1.0f});
  child.pivot = {1.0f, 1.0f};
  child.size = {20.0f, 20.0f};
  bar.scale = {0.5f, 0.5f};
  // Around the centre (640, 360) the 100 wide bar becomes 50, from 615 to 665. The child's 20
  // becomes 10 and still touches the bar's top-right corner.
  ExpectRect(bar.WorldRect(), {615, 335}, {665, 385});
  ExpectRect(child.WorldRect(), {655, 375}, {665, 385});
}

TEST(WidgetTree, PathsActivationAlphaAndDrawOrder) {
  UiRoot root;
  Widget& hud = root.Top().Add<Panel>("hud");
  Widget& pause = hud.Add<Panel>("pause_panel");
  Label& label = pause.Add<Label>("title");
  EXPECT_EQ(root.Find("hud/pause_panel/title"), &label);
  EXPECT_EQ(root.Find("hud/nothing/title"), nullptr);
  EXPECT_EQ(label.Path(), "hud/pause_panel/title");
  EXPECT_EQ(hud.FindDeep("title"), &label);

  pause.SetActive(false);
  // Hiding the parent leaves the child's own flag alone, so the child comes back by itself when
  // the parent does.
  EXPECT_TRUE(label.ActiveSelf());
  EXPECT_FALSE(label.ActiveInHierarchy());
  pause.SetActive(true);
  EXPECT_TRUE(label.ActiveInHierarchy());

  hud.alpha = 0.5f;
  pause.alpha = 0.5f;
  label.color = {1.0f, 0.0f, 0.0f, 0.8f};
  EXPECT_FLOAT_EQ(label.EffectiveAlpha(), 0.25f);
  // Alphas multiply down the tree: 0.5 * 0.5 = 0.25, and the colour's own 0.8 makes it 0.2.
  EXPECT_FLOAT_EQ(label.EffectiveColor().a, 0.2f);

  Widget& back = hud.Add<Panel>("back");
  back.SetDepth(-1);
  Widget& front = hud.Add<Panel>("front");
  front.SetDepth(5);
  std::vector<DrawItem> items;
  root.CollectDrawList(items);
  std::vector<std::string> order;
  for (const auto& item : items) order.push_back(item.widget->Name());
  // Siblings go by depth, and each one brings its children along before the next: title follows
  // pause_panel and still comes before front.
  EXPECT_EQ(order, (std::vector<std::string>{"hud", "back", "pause_panel", "title", "front"}));
}

TEST(WidgetTree, DestroyedWidgetsEmptyTheirReferencesAndLeaveTheTree) {
  UiRoot root;
  Widget& dialog = root.Top().Add<Panel>("dialog");
  Widget& child = dialog.Add<Panel>("child");
  WidgetRef dialogRef(&dialog), childRef(&child);
  dialog.Destroy();
  // The reference to the destroyed widget empties at once, while the child's lasts until the frame
  // below frees it.
  EXPECT_FALSE(dialogRef);
  ASSERT_TRUE(childRef);  // freed with its parent after the frame, inactive until then
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_EQ(root.Find("dialog"), nullptr);
  root.Update(0.0f, 0.0f);
  EXPECT_TRUE(root.Top().Children().empty());
  EXPECT_FALSE(childRef);
}

TEST(Grid, OrdersCellsByNameAndRecomputesOnReposition) {
  UiRoot root;
  Grid& grid = root.Top().Add<Grid>("grid");
  grid.SetAnchor({0.0f, 1.0f});
  grid.pivot = {0.0f, 1.0f};
  grid.size = {200.0f, 400.0f};
  grid.cellSize = {100.0f, 50.0f};
  grid.maxPerLine = 2;
  grid.arrangement = Grid::Arrangement::Horizontal;
  // Added out of order on purpose. The numbers are padded with zeros, so sorting the names as text
  // also sorts them by number.
  for (const char* name : {"Cell_00000010_b", "Cell_00000002_a", "Cell_00000003_z"}) {
    grid.Add<Panel>(name).size = {100.0f, 50.0f};
  }
  root.Update(0.0f, 0.0f);
  auto topLeft = [&](const char* name) {
    const Rect rect = grid.Child(name)->WorldRect();
    return Vec2{rect.min.x, rect.max.y};
  };
  // With two cells to a line, the third one starts a new row 50 lower, at 720 - 50 = 670.
  EXPECT_EQ(topLeft("Cell_00000002_a"), Vec2(0, 720));
  EXPECT_EQ(topLeft("Cell_00000003_z"), Vec2(100, 720));
  EXPECT_EQ(topLeft("Cell_00000010_b"), Vec2(0, 670));

  // A cell renamed to sort first moves there on the next reposition; inactive cells give
  // up their place.
  grid.Child("Cell_00000010_b")->SetName("Cell_00000001_b");
  grid.Child("Cell_00000003_z")->SetActive(false);
  // Renaming and hiding just mark the grid as due; the cells move when Reposition runs.
  EXPECT_TRUE(grid.NeedsReposition());
  grid.Reposition();
  EXPECT_EQ(topLeft("Cell_00000001_b"), Vec2(0, 720));
  // The renamed cell takes first place, and this one moves into the second, which the hidden cell
  // gave up.
  EXPECT_EQ(topLeft("Cell_00000002_a"), Vec2(100, 720));
}

TEST(ScrollView, OffsetStaysInsideTheContentAndMovesTheChildren) {
  UiRoot root;
  ScrollView& view = root.Top().Add<ScrollView>("list");
  view.size = {200.0f, 100.0f};  // centred: x 540..740, y 310..410
  Widget& row = view.Add<Panel>("row");
  row.SetAnchor({0.0f, 1.0f});
  row.pivot = {0.0f, 1.0f};
  row.position = {0.0f, -250.0f};
  row.size = {200.0f, 50.0f};
  view.FitContentToChildren();
  // The row starts 250 below the top and is 50 high, so the content reaches down to 300.
  EXPECT_EQ(view.ContentSize(), Vec2(200, 300));

  // The content is 300 high in a window of 100, so y may run from 0 to 200. It is as wide as the
  // window, so x stays at 0 whatever is asked.
  const struct {
    Vec2 asked;
    Vec2 kept;
  } cases[] = {{{0, 120}, {0, 120}}, {{0, 900}, {0, 200}}, {{0, -5}, {0, 0}}, {{50, 50}, {0, 50}}};
  for (const auto& c : cases) {
    view.SetOffset(c.asked);
    EXPECT_EQ(view.Offset(), c.kept) << c.asked.x << "," << c.asked.y;
  }
  view.SetOffset({0.0f, 200.0f});
  // The row's top is 410 - 250 = 160 unscrolled; an offset of 200 lifts it to 360.
  ExpectRect(row.WorldRect(), {540, 310}, {740, 360});  // scrolled to the bottom, in view

  // Smaller content than the window cannot scroll at all.
  view.SetContentSize({100.0f, 50.0f});
  // Shrinking the content pulls the old offset of 200 back without another call to SetOffset.
  EXPECT_EQ(view.Offset(), Vec2(0, 0));
}

}  // namespace
}  // namespace engine::ui
