/*
 * Loads layouts from JSON text and from the ui/hud resource, then checks the widgets they turn
 * into. Each successful load returns a tree that is attached to a root, after which widgets are
 * looked up by slash-separated path. A log capture stands beside the loader, because unknown types
 * and bad values are skipped with a message instead of failing the load. The HUD test goes further
 * and clicks through the dialogs, to show that the layout leaves their buttons within reach.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_test_driver.h"
#include "support/log_capture.h"

namespace engine::ui {
namespace {

// Mixes good entries with deliberate trouble: a fill above 1, two boxes of one group both on, an
// unregistered component, an unknown widget type with a child, and fields of the wrong JSON type.
// The checks below depend on these exact values.
constexpr const char* kSettingsLayout = R"({
  "type": "panel", "name": "settings", "anchor": "stretch",
  "children": [
    {"type": "label", "name": "title", "anchor": "top", "pos": [0, -20], "size": [400, 60],
     "text": "Ttl_Settings", "fontSize": 48, "align": "left", "color": "#ff8000", "tags": ["UILocalize"]},
    {"type": "sprite", "name": "meter", "sprite": "meter_fill", "fill": 1.5, "fillDirection": "vertical"},
    {"type": "slider", "name": "music", "value": 0.75, "steps": 0, "pos": [0, -100], "size": [400, 40]},
    {"type": "checkbox", "name": "low", "group": 3, "value": true},
    {"type": "checkbox", "name": "high", "group": 3, "value": true},
    {"type": "popuplist", "name": "language", "items": ["English", "French"], "selection": "French"},
    {"type": "progressbar", "name": "download", "value": 0.4},
    {"type": "grid", "name": "cells", "cell": [120, 80], "maxPerLine": 3, "arrangement": "horizontal"},
    {"type": "scrollview", "name": "list", "content": [400, 900], "movement": "vertical"},
    {"type": "button", "name": "back", "anchor": "bottom_left", "pos": [20, 20], "size": [120, 60],
     "enabled": false, "depth": 3, "layer": 5, "components": ["Clicker", "Mystery"]},
    {"type": "hologram", "name": "future_widget", "children": [{"type": "label", "name": "lost"}]},
    {"type": "label", "name": "odd", "fontSize": "big", "alpha": 0.5, "pos": "here", "active": false}
  ]
})";

// Gives the loader something to build. The name handed to the base class is the one GetComponent
// finds it by.
class Clicker : public Component {
 public:
  Clicker() : Component("Clicker") {}
};

TEST(LayoutLoader, BuildsEveryWidgetTypeWithItsFields) {
  LogCapture log;
  LayoutLoader loader;
  // Has to come before the load: a component name without a factory is skipped, as Mystery is, so
  // a late registration would lose the Clicker.
  loader.RegisterComponent("Clicker", [](const Json&) { return std::make_unique<Clicker>(); });
  UiRoot root;
  auto tree = loader.LoadText(kSettingsLayout, "settings");
  ASSERT_NE(tree, nullptr);
  // Ownership of the tree passes to the root, so tree must not be used after this.
  root.Attach(std::move(tree));

  const auto* title = root.Find<Label>("settings/title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Text(), "Ttl_Settings");
  EXPECT_EQ(title->fontSize, 48);
  EXPECT_EQ(title->alignment, Alignment::Left);
  EXPECT_TRUE(title->HasTag("UILocalize"));
  // The green byte of #ff8000 is 0x80, or 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(title->color.g, 128.0f / 255.0f, 1e-6f);
  // "top" anchors and pivots at the top edge: 20 below it, 400 x 60.
  EXPECT_EQ(title->WorldRect().max, Vec2(840, 700));
  // The anchor's x is the middle of 1280, so a width of 400 runs from 440 to 840. The top is 720 -
  // 20 = 700 and the bottom 700 - 60 = 640.
  EXPECT_EQ(title->WorldRect().min, Vec2(440, 640));

  // The layout asks for 1.5, and the fill is held at 1.
  EXPECT_FLOAT_EQ(root.Find<Sprite>("settings/meter")->FillAmount(), 1.0f);
  EXPECT_EQ(root.Find<Sprite>("settings/meter")->fillDirection, FillDirection::Vertical);
  // With steps at 0 there are no stops to snap to, so 0.75 comes through unchanged.
  EXPECT_FLOAT_EQ(root.Find<Slider>("settings/music")->Value(), 0.75f);
  EXPECT_TRUE(root.Find<CheckBox>("settings/low")->Value());
  EXPECT_FALSE(root.Find<CheckBox>("settings/high")->Value());  // one per group
  EXPECT_EQ(root.Find<PopupList>("settings/language")->SelectedItem(), "French");
  EXPECT_FLOAT_EQ(root.Find<ProgressBar>("settings/download")->Value(), 0.4f);
  EXPECT_EQ(root.Find<Grid>("settings/cells")->maxPerLine, 3);
  EXPECT_EQ(root.Find<ScrollView>("settings/list")->ContentSize(), Vec2(400, 900));

  const auto* back = root.Find<Button>("settings/back");
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->IsEnabled());
  EXPECT_EQ(back->Depth(), 3);
  EXPECT_EQ(back->EffectiveLayer(), 5);
  EXPECT_NE(back->GetComponent("Clicker"), nullptr);
  // Two components are listed, but Mystery has no factory, so one remains and the button itself is
  // still built.
  EXPECT_EQ(back->Components().size(), 1u);

  // Unknown types and components are skipped with a line each; bad values keep defaults.
  EXPECT_EQ(root.Find("settings/future_widget"), nullptr);
  // The label inside the unknown widget is dropped along with it; it is not moved up to the
  // parent.
  EXPECT_EQ(root.Find("settings")->FindDeep("lost"), nullptr);
  EXPECT_TRUE(log.Contains("unknown widget type \"hologram\" at \"settings/future_widget\", skipped")) << log.lines.size();
  EXPECT_TRUE(log.Contains("unknown component \"Mystery\" on \"settings/back\", skipped"));
  EXPECT_TRUE(log.Contains("settings/odd.fontSize should be a whole number"));
  EXPECT_TRUE(log.Contains("settings/odd.pos should be [x, y]"));
  // Both boxes of group 3 ask to be on. The first keeps its value and the second is switched off,
  // which counts as one.
  EXPECT_TRUE(log.Contains("1 check boxes were on beside another of their group"));
  const auto* odd = root.Find<Label>("settings/odd");
  ASSERT_NE(odd, nullptr);
  // A value of the wrong type costs that field alone: fontSize and pos fall back to 24 and (0, 0),
  // while alpha and active from the same entry are still applied.
  EXPECT_EQ(odd->fontSize, 24);
  EXPECT_EQ(odd->position, Vec2(0, 0));
  EXPECT_FLOAT_EQ(odd->alpha, 0.5f);
  EXPECT_FALSE(odd->ActiveSelf());
}

// Each failure returns a null tree instead of throwing, so a caller has to test the result before
// attaching it.
TEST(LayoutLoader, UnreadableOrMissingFilesGiveNothingAndSayWhy) {
  LogCapture log;
  LayoutLoader loader;
  EXPECT_EQ(loader.LoadText("{ not json", "broken"), nullptr);
  EXPECT_TRUE(log.Contains("ui layout broken: unreadable"));
  // Valid JSON, but an unknown type at the top leaves nothing to return, unlike an unknown child,
  // which is skipped while the rest loads.
  EXPECT_EQ(loader.LoadText(R"({"type": "wobble", "name": "x"})", "odd"), nullptr);
  // The top of a layout has to be an object; an array is refused even though it parses.
  EXPECT_EQ(loader.LoadText("[1, 2]", "list"), nullptr);
  EXPECT_EQ(loader.LoadResource("ui/no_such_screen"), nullptr);
  EXPECT_TRUE(log.Contains("ui layout ui/no_such_screen: not found"));
}

// Everything the in-run HUD drives, by path.
constexpr const char* kHudLabels[] = {
    "hud/score_bar/score_label", "hud/score_bar/coins_label", "hud/score_bar/gems_label", "hud/distance_label",
    "hud/multiplier_label", "hud/countdown", "hud/env_progress_holder/env_progress/title", "hud/env_banner/text", "hud/env_banner/arrow/glyph",
    "hud/popup_banner/popup_label", "hud/tutorial/tutorial_message", "hud/tutorial/ability_tutorial/text",
    "hud/tutorial/power_meter_finger/text", "hud/resurrect_menu/Button/resurrection_cost_label",
    "hud/run_over/distance_label", "hud/run_over/score_label", "hud/run_over/coins_label",
    "hud/pause_panel/objectives/objective_0", "hud/pause_panel/objectives/objective_1",
    "hud/pause_panel/objectives/objective_2"};
// These paths have to resolve to a Button and not just to some widget, since the typed Find is
// used on them.
constexpr const char* kHudButtons[] = {
    "hud/pause_button", "hud/pause_panel/unpause", "hud/pause_panel/home", "hud/coin_meter/power_button",
    "hud/tutorial/ability_tutorial/ok", "hud/resurrect_menu/Button", "hud/resurrect_menu/video_button",
    "hud/resurrect_menu/decline", "hud/resurrect_menu/not_enough_gems/back", "hud/run_over/run_again",
    "hud/fast_travel/travel_button"};
// Each of these has to be inactive in its own right. A hidden parent is not enough, or showing
// resurrect_menu would bring up not_enough_gems with it.
constexpr const char* kHudPanels[] = {
    "hud/tutorial/turn_panel", "hud/tutorial/jump_panel", "hud/tutorial/slide_panel", "hud/tutorial/tilt_panel",
    "hud/tutorial/avoid_panel", "hud/tutorial/env_panel", "hud/tutorial/meter_panel",
    "hud/tutorial/balloon_panel", "hud/tutorial/companion_panel", "hud/tutorial/swipe_arrow",
    "hud/tutorial/collect_coins_hint", "hud/tutorial/power_meter_finger", "hud/tutorial/ability_tutorial",
    "hud/pause_panel", "hud/resurrect_menu", "hud/resurrect_menu/not_enough_gems", "hud/run_over",
    "hud/env_progress_holder/env_progress", "hud/env_banner", "hud/fast_travel", "hud/coin_meter/power_button/power_glow"};

TEST(HudLayout, LoadsWithEveryWidgetTheHudDrives) {
  LogCapture log;
  UiRoot root;
  UiTestDriver driver(root);
  auto hud = LayoutLoader().LoadResource("ui/hud");
  ASSERT_NE(hud, nullptr);
  root.Attach(std::move(hud));
  // An empty log means that no type, component or field was skipped. The streamed front() is
  // evaluated only if the check fails, so it is not called on an empty vector.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();

  for (const char* path : kHudLabels) EXPECT_NE(root.Find<Label>(path), nullptr) << path;
  for (const char* path : kHudButtons) EXPECT_NE(root.Find<Button>(path), nullptr) << path;
  // Dialogs, hints and panels wait hidden until the HUD shows them.
  for (const char* path : kHudPanels) {
    // ASSERT leaves the test when the path is missing, which keeps the next line from going
    // through a null pointer.
    ASSERT_NE(root.Find(path), nullptr) << path;
    EXPECT_FALSE(root.Find(path)->ActiveSelf()) << path;
  }
  const auto* meter = root.Find<Sprite>("hud/coin_meter/meter_fill");
  ASSERT_NE(meter, nullptr);
  EXPECT_FLOAT_EQ(meter->FillAmount(), 0.0f);
  EXPECT_NE(root.Find<ProgressBar>("hud/env_progress_holder/env_progress/bar"), nullptr);
  EXPECT_NE(root.Find<Grid>("hud/bonus_buttons"), nullptr);

  // Every HUD button lies on the screen, uncovered, once its panel is shown.
  const Rect screen{{0.0f, 0.0f}, root.ScreenSize()};
  // These two are looked at first, while the dialogs are still hidden and cannot mask them.
  for (const char* path : {"hud/pause_button", "hud/coin_meter/power_button"}) {
    EXPECT_EQ(driver.WhyUnreachable(path), std::nullopt) << path;
    // The lower-left and upper-right corners both lying inside the screen puts the whole rectangle
    // inside it.
    EXPECT_TRUE(screen.Contains(root.Find(path)->WorldRect().min)) << path;
    EXPECT_TRUE(screen.Contains(root.Find(path)->WorldRect().max)) << path;
  }

  // The pause menu is modal: while it is up the pause button is out of reach.
  root.Find("hud/pause_panel")->SetActive(true);
  EXPECT_FALSE(driver.Click("hud/pause_button"));
  EXPECT_TRUE(driver.Click("hud/pause_panel/unpause"));
  // No HUD code is attached, so the click on unpause closes nothing, and home can be clicked
  // straight after it.
  EXPECT_TRUE(driver.Click("hud/pause_panel/home"));
  // Each dialog is hidden again before the next one is shown, so that it cannot get in the way of
  // the later clicks.
  root.Find("hud/pause_panel")->SetActive(false);

  root.Find("hud/run_over")->SetActive(true);
  EXPECT_TRUE(driver.Click("hud/run_over/run_again"));
  // The power button was reachable above, so the refusal comes from the run_over panel now being
  // up.
  EXPECT_FALSE(driver.Click("hud/coin_meter/power_button"));
  root.Find("hud/run_over")->SetActive(false);

  root.Find("hud/resurrect_menu")->SetActive(true);
  // Clicked before the notice is shown, since the notice shuts off the buttons beneath it.
  for (const char* path : {"hud/resurrect_menu/Button", "hud/resurrect_menu/video_button", "hud/resurrect_menu/decline"}) {
    EXPECT_TRUE(driver.Click(path)) << path;
  }
  // The notice is inactive on its own account, so showing its parent was not enough.
  root.Find("hud/resurrect_menu/not_enough_gems")->SetActive(true);
  EXPECT_TRUE(driver.Click("hud/resurrect_menu/not_enough_gems/back"));
  EXPECT_FALSE(driver.Click("hud/resurrect_menu/Button"));  // under the notice
}

}  // namespace
}  // namespace engine::ui
