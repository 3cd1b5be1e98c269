/*
 * Gives a collected gem's flight its end points and draws the gems under way with a few reusable
 * sprites. Positions travel as viewport fractions: GemLabelPosition divides by the virtual screen
 * size and Follow multiplies by it. Follow hands out the sprites afresh on each call, so a sprite
 * belongs to no particular item.
 */
#include "ui/hud_bonus_item_view.h"

#include <string>

#include "engine/camera.h"
#include "engine/ui/sprite.h"
#include "pickups/bonus_item_pool.h"
#include "ui/hud_bonus_buttons.h"

using engine::ui::Vec2;
using engine::ui::Widget;

namespace {

constexpr Vec2 kVirtualScreen{engine::ui::kVirtualWidth, engine::ui::kVirtualHeight};

}  // namespace

HudBonusItemView::HudBonusItemView(Widget* screen, Widget* gemCount, HudBonusButtons& bar)
    : gemCount_(gemCount), bar_(bar) {
  if (screen == nullptr) return;
  for (std::size_t i = 0; i < gems_.size(); ++i) {
    auto& gem = screen->Add<engine::ui::Sprite>("flying_gem_" + std::to_string(i));
    gem.spriteName = "currency_gem";
    // Anchored at the bottom left, so a viewport point times the screen size is the position with
    // no further offset.
    gem.anchorMin = gem.anchorMax = {0.0f, 0.0f};
    gem.size = kGemSize;
    gem.SetDepth(60);
    gem.SetActive(false);
    gems_[i] = &gem;
  }
}

glm::vec3 HudBonusItemView::GemFlightStart(const glm::vec3& world) const {
  const engine::Camera* camera = engine::Camera::main();
  // Without a camera the flight starts from the middle of the screen.
  if (camera == nullptr) return {0.5f, 0.5f, 1.0f};
  const glm::vec3 seen = camera->WorldToViewportPoint(world);
  return {seen.x, seen.y, 1.0f};
}

glm::vec3 HudBonusItemView::GemLabelPosition() const {
  const Widget* label = gemCount_.Get();
  if (label == nullptr) return {1.0f, 1.0f, 1.0f};
  const Vec2 centre = label->WorldRect().Center() / kVirtualScreen;
  return {centre.x, centre.y, 1.0f};
}

void HudBonusItemView::ShowPickupLabel(BonusItemType type, std::string_view labelKey, const glm::vec3& world) {
  bar_.ShowLabel(labelKey);
}

void HudBonusItemView::Follow(const BonusItemPool& pool) {
  flying_ = 0;
  for (const auto& item : pool.Items()) {
    // Gems beyond the fourth are not drawn.
    if (flying_ >= kMaxFlyingGems) break;
    if (!item->inUse || !item->underHud || !item->AnimatingPostCollection) continue;
    Widget* gem = gems_[static_cast<std::size_t>(flying_)].Get();
    if (gem == nullptr) break;
    gem->position = Vec2(item->position.x, item->position.y) * kVirtualScreen;
    if (!gem->ActiveSelf()) gem->SetActive(true);
    ++flying_;
  }
  // Sprites from flying_ onwards got no gem this time, so any still showing from the last call are
  // hidden.
  for (std::size_t i = static_cast<std::size_t>(flying_); i < gems_.size(); ++i) {
    if (Widget* gem = gems_[i].Get(); gem != nullptr && gem->ActiveSelf()) gem->SetActive(false);
  }
}
