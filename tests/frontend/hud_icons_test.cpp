/*
 * Checks that the HUD's sprites resolve to pictures in the icon atlas and that the coin meter
 * stays visible. Small hand-written indexes cover the parsing and name matching; the fixture then
 * runs a real session with the built atlas. Widgets go from the session's UI tree to a draw list
 * and through the widget drawing, so the tests see the rectangles and texture coordinates that
 * would reach the screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/sprite.h"
#include "frontend/draw_list.h"
#include "frontend/icon_atlas.h"
#include "frontend/widget_draw.h"
#include "game/window_session.h"
#include "pickups/base_consumable.h"
#include "pickups/base_power.h"
#include "pickups/consumable_store.h"
#include "pickups/power_store.h"
#include "run/game_player.h"
#include "ui/ui_in_game_view_controller_qix.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(IconAtlasTest, SpriteNamesFindTheirIconsWithoutSizeAndFrameSuffixes) {
  frontend::IconAtlas atlas;
  // The first line gives the picture's width and height; each further line gives a name, then x,
  // y, width and height in pixels.
  ASSERT_TRUE(atlas.ReadIndex("atlas 256 128\ncurrency_coin 0 0 128 128\nstoreItemTicket 128 0 128 128\n"
                              "storeItemBoost 128 0 64 64\n",
                              nullptr));
  struct Case {
    const char* sprite;
    const char* icon;  // empty: drawn in its flat colour
  };
  const Case cases[] = {
      {"currency_coin", "currency_coin"},       {"storeItemBoost@2x_noborder", "storeItemBoost"},
      {"storeItemTicket7", "storeItemTicket"},  {"currency_coin_pressed", "currency_coin"},
      {"btn_pause", ""},                        {"", ""},
      {"currency", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    EXPECT_EQ(atlas.IconFor(c.sprite), c.icon);
    // A name without an icon must give a null cell as well as an empty icon name. "currency" shows
    // that the mere beginning of a known name does not match.
    EXPECT_EQ(atlas.Find(c.sprite) != nullptr, *c.icon != '\0');
  }
  // Left, bottom, right, top, with v counted from the picture's top row.
  const glm::vec4 coin = *atlas.Find("currency_coin");
  // The coin's cell covers x 0 to 128 of 256 and y 0 to 128 of 128, so left is 0, right is 0.5,
  // top is 0 and bottom is 1.
  EXPECT_FLOAT_EQ(coin.x, 0.0f);
  EXPECT_FLOAT_EQ(coin.y, 1.0f);
  EXPECT_FLOAT_EQ(coin.z, 0.5f);
  EXPECT_FLOAT_EQ(coin.w, 0.0f);
}

TEST(IconAtlasTest, ABrokenIndexLeavesTheAtlasEmpty) {
  const char* broken[] = {
      "",
      "currency_coin 0 0 128 128\n",                 // no size line
      "atlas 128 128\ncurrency_coin 0 0 256 128\n",  // a cell outside the picture
      "atlas 128 128\ncurrency_coin 0 0\n",          // a short line
      "atlas 0 128\n",
  };
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    frontend::IconAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.ReadIndex(text, &error));
    EXPECT_FALSE(error.empty());
    // Several of these texts open with a valid size line, and one goes on to a cell that is too
    // wide; none of it may remain after the failure.
    EXPECT_TRUE(atlas.Empty());
  }
}

// The window's HUD in a run, drawn through the widget drawing with the atlas the build made.
class HudIconsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Shared().Reset();
    std::string error;
    ASSERT_TRUE(atlas.LoadFromResources(&error)) << error;
    game::GameOptions options;
    options.seed = 3;
    session = std::make_unique<game::WindowSession>(options, /*scratchProfile=*/true);
    session->Start();
    // Half a second of frames gives the HUD time to be set up before a test looks at it.
    for (int i = 0; i < 30; ++i) session->StepFrame(kDt);
  }
  void TearDown() override {
    // The session is released before the engine is reset, the reverse of the order in SetUp.
    session.reset();
    engine::Engine::Shared().Reset();
  }

  // What one item of the widget tree draws.
  std::vector<frontend::ScreenDraw> DrawnBy(const engine::ui::DrawItem& item) const {
    frontend::DrawList list;
    // Set before AppendWidgets runs, because that call uses the list's atlas to turn sprite names
    // into pictures.
    list.icons = &atlas;
    frontend::AppendWidgets({item}, frontend::ScreenMapping::For(1280, 720), list);
    return list.screen;
  }

  frontend::IconAtlas atlas;
  std::unique_ptr<game::WindowSession> session;
};

TEST_F(HudIconsTest, EveryIconTheHudNamesIsAPictureInTheAtlas) {
  std::vector<std::string> names;
  for (const char* path : {"hud/score_bar/score_icon", "hud/score_bar/coins_icon", "hud/score_bar/gems_icon",
                           "hud/multiplier_icon", "hud/coin_meter/power_button/power_icon"}) {
    // A dynamic_cast of a null pointer gives null, so the check below catches both a missing path
    // and a widget that is not a sprite.
    const auto* sprite = dynamic_cast<const engine::ui::Sprite*>(session->Ui().Find(path));
    ASSERT_NE(sprite, nullptr) << path;
    names.push_back(sprite->spriteName);
  }
  const engine::ui::Widget* bar = session->Ui().Find("hud/bonus_buttons");
  ASSERT_NE(bar, nullptr);
  int bonusIcons = 0;
  // Goes two levels down: the bar's children are the button cells, and the sprites among a cell's
  // children are its pictures.
  for (const auto& cell : bar->Children()) {
    for (const auto& part : cell->Children()) {
      if (const auto* sprite = dynamic_cast<const engine::ui::Sprite*>(part.get())) {
        names.push_back(sprite->spriteName);
        ++bonusIcons;
      }
    }
  }
  EXPECT_GT(bonusIcons, 5) << "the bonus bar's buttons carry pictures";
  // Whichever power the meter shows and whichever consumable the bar offers.
  for (const auto& power : PowerStore::Powers()) names.push_back(power->IconName + "_noborder");
  for (const auto& consumable : ConsumableStore::consumablesList()) names.push_back(consumable->IconName);
  // The pictures of the worlds a change of set leads to, on the HUD's bar.
  for (const char* destination : {"icon_map_fernholm", "icon_map_darkforest", "icon_map_vorkiecountry", "icon_location_corvale"})
    names.push_back(destination);
  // With empty stores the loops above would add no names and the test would pass without having
  // looked at any power or consumable.
  ASSERT_FALSE(PowerStore::Powers().empty());
  ASSERT_FALSE(ConsumableStore::consumablesList().empty());
  for (const std::string& name : names) EXPECT_NE(atlas.Find(name), nullptr) << name;

  // The drawing uses the pictures: the coin icon comes out as an atlas cell, not a square.
  std::vector<engine::ui::DrawItem> items;
  session->Ui().CollectDrawList(items);
  const engine::ui::Widget* coin = session->Ui().Find("hud/score_bar/coins_icon");
  // Records that a coin was drawn at all; without it the checks inside the loop could be skipped
  // unnoticed.
  bool coinDrawn = false;
  for (const engine::ui::DrawItem& item : items) {
    if (item.widget != coin) continue;
    for (const frontend::ScreenDraw& drawn : DrawnBy(item)) {
      coinDrawn = true;
      EXPECT_TRUE(drawn.sprite.icon);
      EXPECT_EQ(drawn.sprite.uv, *atlas.Find("currency_coin"));
    }
  }
  EXPECT_TRUE(coinDrawn);
}

TEST_F(HudIconsTest, TheCoinMeterFillIsNotCoveredByTheButtonOrItsIcon) {
  GamePlayer& p = *session->Driver().Player();
  for (float share : {0.25f, 0.5f, 1.0f}) {
    SCOPED_TRACE(share);
    // Adds the difference between the wanted points and those already held. Going from a quarter
    // to half of the threshold adds another quarter, so each round starts where the last one
    // ended.
    p.AddToPowerMeterDirectly(share * static_cast<float>(p.PowerMeterThreshold()) - p.PowerMeterPoints());
    // One second of frames lets the displayed fill catch up with the points before it is measured.
    for (int i = 0; i < 60; ++i) session->StepFrame(kDt);
    ASSERT_NEAR(session->Hud().Meter().Fill(), share, 0.01f);
    std::vector<engine::ui::DrawItem> items;
    session->Ui().CollectDrawList(items);
    const engine::ui::Widget* fill = session->Ui().Find("hud/coin_meter/meter_fill");
    // The list's size stands for "not found", which the assertion after the loop relies on.
    std::size_t at = items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].widget == fill) at = i;
    }
    ASSERT_LT(at, items.size()) << "the fill is drawn";
    const std::vector<frontend::ScreenDraw> fillDrawn = DrawnBy(items[at]);
    ASSERT_EQ(fillDrawn.size(), 1u);
    const frontend::SpriteDraw& bar = fillDrawn[0].sprite;
    // The least height grows with the share: more than 5 at a quarter and more than 20 when full.
    EXPECT_GT(bar.size.y, 20.0f * share) << "a fill a player can see";
    // Whatever is drawn after the fill leaves it in view.
    for (std::size_t i = at + 1; i < items.size(); ++i) {
      for (const frontend::ScreenDraw& later : DrawnBy(items[i])) {
        if (later.isText) continue;
        const glm::vec2 lo = glm::max(bar.position, later.sprite.position);
        const glm::vec2 hi = glm::min(bar.position + bar.size, later.sprite.position + later.sprite.size);
        // Where the rectangles do not meet, an extent is negative and is clamped to 0; otherwise
        // two negative extents would multiply to a positive area.
        const glm::vec2 overlap = glm::max(hi - lo, glm::vec2(0.0f));
        // Up to a twentieth of the fill's area may be covered, so a slight overlap at an edge
        // passes.
        EXPECT_LT(overlap.x * overlap.y, 0.05f * bar.size.x * bar.size.y)
            << "covered by " << (items[i].widget ? items[i].widget->Name() : std::string("?"));
      }
    }
  }
}

}  // namespace
