/*
 * Drives buttons, check boxes, a slider and a popup list through the test driver and through raw
 * pointer calls on the root. The click tests share a fixture whose buttons append their names to
 * one list, so the list shows which clicks landed and in what order. A refused driver click
 * carries a reason text, and the tests match part of it to tell hidden, disabled, masked and
 * covered apart. The control tests build their own root and record onChange calls in a local
 * vector.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_test_driver.h"

namespace engine::ui {
namespace {

// A HUD with a pause button, and a pause dialog on layer 20 with two buttons.
class ClickFixture : public ::testing::Test {
 protected:
  ClickFixture() : driver(root) {
    Widget& hud = root.Top().Add<Panel>("hud");
    hud.anchorMin = {0.0f, 0.0f};
    hud.anchorMax = {1.0f, 1.0f};
    hud.size = {0.0f, 0.0f};
    pause = &hud.Add<Button>("pause_button");
    pause->SetAnchor({0.0f, 1.0f});
    // The anchor is the top-left corner and y points up, so this is 60 to the right and 60 down.
    pause->position = {60.0f, -60.0f};
    pausePanel = &hud.Add<Panel>("pause_panel");
    pausePanel->modal = true;
    pausePanel->layer = 20;
    pausePanel->SetDepth(10);
    pausePanel->size = {600.0f, 400.0f};
    unpause = &pausePanel->Add<Button>("unpause");
    unpause->position = {100.0f, 0.0f};
    home = &pausePanel->Add<Button>("home");
    home->position = {-100.0f, 0.0f};
    // Starts hidden, so a test that needs the dialog has to activate it first.
    pausePanel->SetActive(false);
    for (Button* button : {pause, unpause, home}) {
      // Keeps a copy of the name instead of a pointer, so the record outlives a button that is
      // destroyed by its own click.
      button->onClick.Connect([this](Button& clicked) { clicks.push_back(clicked.Name()); });
    }
  }

  // Has to stay above driver: members are built in declaration order, and the driver is
  // constructed from root.
  UiRoot root;
  UiTestDriver driver;
  Button* pause = nullptr;
  Panel* pausePanel = nullptr;
  Button* unpause = nullptr;
  Button* home = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(ClickFixture, ClicksReachVisibleEnabledButtonsOnly) {
  EXPECT_TRUE(driver.Click("hud/pause_button"));

  // The button itself is still active here; the reason names the inactive ancestor that hides it.
  const auto hidden = driver.Click("hud/pause_panel/unpause");
  EXPECT_FALSE(hidden);
  EXPECT_NE(hidden.reason.find("hidden: hud/pause_panel is inactive"), std::string::npos) << hidden.reason;

  pause->SetEnabled(false);
  const auto disabled = driver.Click("hud/pause_button");
  EXPECT_FALSE(disabled);
  EXPECT_NE(disabled.reason.find("disabled"), std::string::npos) << disabled.reason;

  EXPECT_FALSE(driver.Click("hud/no_such_button"));
  // Four clicks were tried, and just the first one may have reached a handler.
  EXPECT_EQ(clicks, std::vector<std::string>{"pause_button"});
}

TEST_F(ClickFixture, AnOpenModalDialogTakesEveryClick) {
  pausePanel->SetActive(true);
  const auto masked = driver.Click("hud/pause_button");
  EXPECT_FALSE(masked);
  EXPECT_NE(masked.reason.find("masked by modal hud/pause_panel"), std::string::npos) << masked.reason;
  // A real press at the pause button's place does nothing either.
  const Vec2 at = pause->WorldRect().Center();
  root.PointerDown(at);
  root.PointerUp(at);

  EXPECT_TRUE(driver.Click("hud/pause_panel/unpause"));
  EXPECT_TRUE(driver.Click("hud/pause_panel/home"));
  pausePanel->SetActive(false);
  EXPECT_TRUE(driver.Click("hud/pause_button"));
  // The list opens with unpause, which shows that neither the refused driver click nor the raw
  // press before it was heard.
  EXPECT_EQ(clicks, (std::vector<std::string>{"unpause", "home", "pause_button"}));
}

TEST_F(ClickFixture, TheEventMaskShutsOutOtherLayers) {
  root.SetEventMask(1u << 20);  // the dialog layer only, as while a dialog is up
  // Bit 20 is set and bit 0 is not, so the pause button on layer 0 is refused. The unpause button
  // sets no layer of its own and gets through on the 20 of its panel.
  const auto masked = driver.Click("hud/pause_button");
  EXPECT_FALSE(masked);
  EXPECT_NE(masked.reason.find("layer 0"), std::string::npos) << masked.reason;
  pausePanel->SetActive(true);
  EXPECT_TRUE(driver.Click("hud/pause_panel/unpause"));
}

TEST_F(ClickFixture, ACoveringWidgetSwallowsThePress) {
  Widget& cover = root.Find("hud")->Add<Panel>("cover");
  cover.interactive = true;
  // Same anchor and offset as the pause button, so both lie on one spot, and the cover, added
  // later, is on top.
  cover.SetAnchor({0.0f, 1.0f});
  cover.position = {60.0f, -60.0f};
  const auto covered = driver.Click("hud/pause_button");
  EXPECT_FALSE(covered);
  EXPECT_NE(covered.reason.find("covered by hud/cover"), std::string::npos) << covered.reason;
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ClickFixture, PressReleasedElsewhereIsNoClickAndStatesFollowThePointer) {
  const Vec2 on = pause->WorldRect().Center();
  // Far away from the button, which sits near the top-left corner.
  const Vec2 off{900.0f, 100.0f};
  root.PointerMove(on);
  EXPECT_EQ(pause->State(), VisualState::Hover);
  root.PointerDown(on);
  EXPECT_EQ(pause->State(), VisualState::Pressed);
  // Dragging off while still holding drops the pressed look, and the release out there must not
  // count as a click.
  root.PointerMove(off);
  EXPECT_EQ(pause->State(), VisualState::Normal);
  root.PointerUp(off);
  EXPECT_TRUE(clicks.empty());
  pause->SetEnabled(false);
  EXPECT_EQ(pause->State(), VisualState::Disabled);
}

TEST_F(ClickFixture, AButtonMayDestroyItsOwnDialogWhileClicked) {
  pausePanel->SetActive(true);
  // Runs inside the button's own click and destroys the panel that owns the button, so the click
  // has to finish without relying on the dialog staying in the tree.
  unpause->onClick.Connect([this](Button&) { pausePanel->Destroy(); });
  EXPECT_TRUE(driver.Click("hud/pause_panel/unpause"));
  root.Update(0.0f, 0.0f);
  EXPECT_EQ(root.Find("hud/pause_panel"), nullptr);
  // With the modal panel gone, nothing masks the pause button any more.
  EXPECT_TRUE(driver.Click("hud/pause_button"));
}

TEST(RadioGroup, OneBoxOfAGroupIsOnAtATime) {
  UiRoot root;
  UiTestDriver driver(root);
  Widget& settings = root.Top().Add<Panel>("settings");
  settings.size = {1280.0f, 720.0f};
  std::vector<std::pair<std::string, bool>> changes;
  const char* names[] = {"low", "medium", "high"};
  for (int i = 0; i < 3; ++i) {
    CheckBox& box = settings.Add<CheckBox>(names[i]);
    box.group = 1;
    // Gives x = -300, 0 and 300, so the boxes stand apart and none takes a click meant for
    // another.
    box.position = {-300.0f + 300.0f * i, 0.0f};
    box.onChange.Connect([&changes](CheckBox& b, bool on) { changes.emplace_back(b.Name(), on); });
  }
  // Left at the default group, which ties it to no other box.
  CheckBox& tutorial = settings.Add<CheckBox>("tutorial");
  tutorial.position = {0.0f, -200.0f};
  auto value = [&](const char* name) { return root.Find<CheckBox>(std::string("settings/") + name)->Value(); };

  ASSERT_TRUE(driver.Click("settings/low"));
  ASSERT_TRUE(driver.Click("settings/high"));
  EXPECT_FALSE(value("low"));
  EXPECT_TRUE(value("high"));
  // Switching high on reports the loser first: low goes off, then high goes on. Listeners
  // therefore hear two changes for one click.
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, bool>>{{"low", true}, {"low", false}, {"high", true}}));

  // Clicking the box that is on keeps it on; a box outside the group toggles freely.
  ASSERT_TRUE(driver.Click("settings/high"));
  EXPECT_TRUE(value("high"));
  ASSERT_TRUE(driver.Click("settings/tutorial"));
  ASSERT_TRUE(driver.Click("settings/tutorial"));
  EXPECT_FALSE(tutorial.Value());
  EXPECT_TRUE(value("high"));

  // Set from code (restoring the current quality) the group still holds.
  root.Find<CheckBox>("settings/medium")->SetValue(true);
  // SetValue goes through the same group rule as a click, so high goes off without being touched.
  EXPECT_FALSE(value("high"));
  EXPECT_TRUE(value("medium"));
}

TEST(Slider, ValueIsClampedSnappedAndReportedOnChangeOnly) {
  UiRoot root;
  UiTestDriver driver(root);
  Slider& slider = root.Top().Add<Slider>("sensitivity");
  slider.size = {400.0f, 40.0f};
  std::vector<float> reported;
  slider.onChange.Connect([&reported](Slider&, float v) { reported.push_back(v); });

  // The range is 0 to 1, so 1.7 is held at 1 and -3 at 0. The order matters: the last case leaves
  // 0.5, which the NaN check below expects to find.
  const struct {
    float asked;
    float kept;
  } cases[] = {{0.25f, 0.25f}, {1.7f, 1.0f}, {-3.0f, 0.0f}, {0.5f, 0.5f}};
  for (const auto& c : cases) {
    ASSERT_TRUE(driver.SetSlider("sensitivity", c.asked));
    EXPECT_FLOAT_EQ(slider.Value(), c.kept) << c.asked;
  }
  // NaN compares false with every number, so a plain clamp can let it slip through. It has to be
  // ignored and the old 0.5 kept.
  slider.SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(slider.Value(), 0.5f);

  // A drag past the end of the track stops at the end.
  const Rect rect = slider.WorldRect();
  root.PointerDown(rect.Center());
  // The pointer ends 300 past the right edge while still held, so the drag goes on outside the
  // slider's rectangle.
  root.PointerMove({rect.max.x + 300.0f, rect.Center().y});
  root.PointerUp({rect.max.x + 300.0f, rect.Center().y});
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f);

  // Five steps count both ends: 0, 0.25, 0.5, 0.75 and 1. The nearest stop to 0.3 is 0.25.
  slider.numberOfSteps = 5;
  slider.SetValue(0.3f);
  EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
  // Drops the earlier reports, so that anything found below can come from the 0.26 alone.
  reported.clear();
  slider.SetValue(0.26f);  // snaps to the same stop: no change to report
  EXPECT_TRUE(reported.empty());

  slider.SetEnabled(false);
  // The driver refuses a disabled slider and leaves its value at the last stop.
  EXPECT_FALSE(driver.SetSlider("sensitivity", 1.0f));
  EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
}

TEST(PopupList, ChoosingAnItemSelectsItAndReportsIt) {
  UiRoot root;
  UiTestDriver driver(root);
  PopupList& list = root.Top().Add<PopupList>("language");
  list.size = {300.0f, 40.0f};
  list.items = {"English", "French", "German"};
  std::vector<std::string> chosen;
  list.onChange.Connect([&chosen](PopupList&, const std::string& item) { chosen.push_back(item); });

  ASSERT_TRUE(driver.Choose("language", "German"));
  // Selection is a zero-based index, so the third item is 2.
  EXPECT_EQ(list.Selection(), 2);
  EXPECT_FALSE(list.IsOpen());
  EXPECT_FALSE(driver.Choose("language", "Klingon"));
  // Only indexes 0 to 2 exist. An index outside the list and an unknown name are both refused, and
  // neither shows up in chosen.
  EXPECT_FALSE(list.Select(7));
  EXPECT_TRUE(list.Select("French"));
  // Selecting from code reports the item just as choosing it through the driver does.
  EXPECT_EQ(chosen, (std::vector<std::string>{"German", "French"}));
}

}  // namespace
}  // namespace engine::ui
