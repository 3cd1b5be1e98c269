#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/ui_root.h"
#include "pickups/bonus_buttons.h"

// The bonus bar on the HUD: one button per consumable and modifier in the bar's grid, shown
// with its count while the bar offers it, a gem count for the modifiers, and a label naming
// what was just used. The bar decides what is offered; presses go to the bar's actions.
// The grid shows only while the run lets the bar be used and something is offered.
class HudBonusButtons : public BonusButtonsView {
 public:
  static constexpr int kButtonCount = 10;
  static constexpr float kLabelHoldSeconds = 1.5f;
  static constexpr float kLabelFadeSeconds = 0.5f;

  // `grid` holds the buttons, `label` names what was used, `fastTravel` holds the
  // fast-travel button; any of them may be missing.
  HudBonusButtons(engine::ui::UiRoot& root, engine::ui::Widget* grid, engine::ui::Widget* label,
                  engine::ui::Widget* fastTravel);
  ~HudBonusButtons() override;
  HudBonusButtons(const HudBonusButtons&) = delete;
  HudBonusButtons& operator=(const HudBonusButtons&) = delete;

  // Draws for `bar` and sends the presses to it; none lets go of the bar it had.
  void Attach(BonusButtons* bar);
  BonusButtons* Bar() const { return bar_; }
  // Off while the run is paused or counting down, and before it starts.
  void SetEnabled(bool on);

  // The fast-travel button at run start: it offers the first other environment the player
  // holds a ticket to (nothing without one) and shows while the bar may be used and has not
  // hidden itself.
  void OfferFastTravel(int currentEnvironmentSetId);
  void HideFastTravel();
  bool IsFastTravelOffered() const { return travelDestination_ > 0; }
  int FastTravelDestination() const { return travelDestination_; }
  // Once a frame: the fast-travel button follows the bar as it hides itself.
  void Refresh() { RefreshFastTravel(); }

  bool IsShown(BonusButton button) const;
  int CountShown(BonusButton button) const;
  // The widget path of a button under the grid ("Cell_00000001_head_start").
  static std::string CellName(BonusButton button);

  // BonusButtonsView
  void ShowButton(BonusButton button, int count) override;
  void HideButton(BonusButton button) override;
  void ShowGemCount(int gems) override;
  void HideGemCount() override;
  void ShowLabel(std::string_view text) override;
  void HidePickupLabels() override;
  void RestartIconBlink() override {}
  void DisableFastTravelButton(int destinationEnvironmentSetId) override;
  void CloseFastTravelButtons() override;

 private:
  struct Slot {
    engine::ui::WidgetRef button;
    int count = 0;
  };

  void Build(engine::ui::Widget& grid);
  void Press(BonusButton button);
  void RefreshGrid();
  void RefreshFastTravel();
  void PressFastTravel();
  Slot& SlotOf(BonusButton button) { return slots_[static_cast<std::size_t>(button)]; }
  const Slot& SlotOf(BonusButton button) const { return slots_[static_cast<std::size_t>(button)]; }

  engine::ui::UiRoot& root_;
  engine::ui::WidgetRef grid_;
  engine::ui::WidgetRef gems_;
  engine::ui::WidgetRef label_;
  engine::ui::WidgetRef fastTravel_;
  std::array<Slot, kButtonCount> slots_{};
  BonusButtons* bar_ = nullptr;
  bool enabled_ = false;
  int travelDestination_ = -1;
};
