#pragma once

#include <array>

#include "engine/ui/ui_root.h"
#include "pickups/bonus_item_runner.h"

class BonusItemPool;
class HudBonusButtons;

// The HUD as a collected bonus item sees it: the pickup's label on the bonus bar, and the
// gem's flight from where it was picked up to the gem count. Flight points are viewport
// points (x and y across the screen from the bottom left, depth 1); the flying gems are
// drawn as HUD pictures.
class HudBonusItemView : public BonusItemHud {
 public:
  static constexpr int kMaxFlyingGems = 4;
  static constexpr engine::ui::Vec2 kGemSize{36.0f, 36.0f};

  // `screen` is the HUD's top widget (the flying gems are drawn under it), `gemCount` the
  // label they fly to.
  HudBonusItemView(engine::ui::Widget* screen, engine::ui::Widget* gemCount, HudBonusButtons& bar);

  glm::vec3 GemFlightStart(const glm::vec3& world) const override;
  glm::vec3 GemLabelPosition() const override;
  void ShowPickupLabel(BonusItemType type, std::string_view labelKey, const glm::vec3& world) override;

  // Shows the gems of `pool` that are flying to the HUD where they are now.
  void Follow(const BonusItemPool& pool);
  int FlyingCount() const { return flying_; }

 private:
  engine::ui::WidgetRef gemCount_;
  HudBonusButtons& bar_;
  std::array<engine::ui::WidgetRef, kMaxFlyingGems> gems_{};
  int flying_ = 0;
};
