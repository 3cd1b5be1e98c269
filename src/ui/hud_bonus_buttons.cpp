/*
 * Draws the bonus bar and turns presses into calls on the attached BonusButtons. Construction
 * builds the hidden cells from the look table; Attach then registers this object as the bar's
 * view, and from there the bar drives it through ShowButton, HideButton and the other view calls.
 * What the player sees is derived: the grid from enabled_ and the buttons' own active flags, the
 * fast-travel panel from enabled_, the stored destination and the bar's state. Code that changes
 * one of these inputs therefore has to end in RefreshGrid or RefreshFastTravel. A missing widget
 * turns its drawing into a no-op.
 */
#include "ui/hud_bonus_buttons.h"

#include <cstdio>

#include "engine/text_format.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "localisation/localization.h"
#include "profile/game_profile.h"

using engine::ui::Button;
using engine::ui::Label;
using engine::ui::Sprite;
using engine::ui::Widget;

namespace {

// Ties a button to its cell name and to the member function a press calls, so adding a button
// takes an enumeration value, a row here and a higher kButtonCount, not a new branch in Press.
struct ButtonLook {
  BonusButton button;
  const char* name;
  const char* caption;
  void (BonusButtons::*action)();
  const char* icon;  // the picture over the caption
};

// In the bar's order: the modifiers first, then the consumables; the table's order is the
// enumeration's, so a button's look is found by its value.
constexpr ButtonLook kLooks[HudBonusButtons::kButtonCount] = {
    {BonusButton::DoubleCoins, "double_coins", "Coins x2", &BonusButtons::TriggerTripleCoins, "bonus_double_coins"},
    {BonusButton::Discount, "discount", "Bargain", &BonusButtons::TriggerDiscount, "bonus_discount"},
    {BonusButton::PowerDuration, "power_duration", "Power+", &BonusButtons::TriggerPowerDuration,
     "bonus_power_duration"},
    {BonusButton::CoinMeterSpeed, "coin_meter_speed", "Meter+", &BonusButtons::TriggerCoinMeterSpeed,
     "bonus_coin_meter_speed"},
    {BonusButton::Luck, "luck", "Luck", &BonusButtons::TriggerLuck, "bonus_luck"},
    {BonusButton::HeadStart, "head_start", "Head start", &BonusButtons::UseHeadStart, "storeItemHeadStart"},
    {BonusButton::BigHeadStart, "big_head_start", "Mega start", &BonusButtons::UseBigHeadStart,
     "storeItemMegaHeadStart"},
    {BonusButton::BonusMultiplier, "bonus_multiplier", "Score x", &BonusButtons::UseBonusMultiplier,
     "storeItemMultiplier"},
    {BonusButton::StumbleProof, "stumble_proof", "No stumble", &BonusButtons::UseStumbleProof,
     "storeItemStumbleProof"},
    {BonusButton::ThirdEye, "third_eye", "Third eye", &BonusButtons::UseThirdEye, "storeItemThirdEye"},
};

// Index zero sorts the gem cell ahead of the buttons, whose indices start at 1.
constexpr const char* kGemCell = "Cell_00000000_gems";
constexpr engine::ui::Vec2 kButtonSize{104.0f, 84.0f};

// Indexes without a range check: the value has to be below kButtonCount.
const ButtonLook& LookOf(BonusButton button) { return kLooks[static_cast<std::size_t>(button)]; }

// Gives the label the button's width by default and returns it, so a caller can narrow it, as the
// count labels do.
Label& AddLabel(Widget& parent, const char* name, std::string text, int fontSize, engine::ui::Vec2 at) {
  auto& label = parent.Add<Label>(name);
  label.SetAnchor({0.5f, 0.5f});
  label.position = at;
  label.size = {kButtonSize.x, 28.0f};
  label.fontSize = fontSize;
  label.SetText(std::move(text));
  return label;
}

}  // namespace

HudBonusButtons::HudBonusButtons(engine::ui::UiRoot& root, Widget* grid, Widget* label, Widget* fastTravel)
    : root_(root), grid_(grid), label_(label), fastTravel_(fastTravel) {
  if (grid != nullptr) Build(*grid);
  if (label != nullptr) label->SetActive(false);
  if (fastTravel != nullptr) {
    if (auto* button = fastTravel->Find<Button>("travel_button")) {
      button->onClick.Connect([this](Button&) { PressFastTravel(); });
    }
  }
  // enabled_ is still false and no bar is attached, so these two calls hide the grid and the
  // fast-travel panel whatever state the layout left them in.
  RefreshGrid();
  RefreshFastTravel();
}

// Takes this object out of the main bar's view pointer, so that bar does not go on calling a
// destroyed view.
HudBonusButtons::~HudBonusButtons() { Attach(nullptr); }

std::string HudBonusButtons::CellName(BonusButton button) {
  // The grid orders its cells by name: eight digits keep "10" after "9".
  char index[16];
  // The index is one above the enumeration value: value 0 gives "Cell_00000001_double_coins",
  // value 9 gives "Cell_00000010_third_eye".
  std::snprintf(index, sizeof index, "%08d", 1 + static_cast<int>(button));
  return engine::Format("Cell_{0}_{1}", index, LookOf(button).name);
}

void HudBonusButtons::Build(Widget& grid) {
  // The gem count heads the bar, for the modifiers that cost one.
  auto& gems = grid.Add<engine::ui::Panel>(kGemCell);
  gems.size = kButtonSize;
  auto& icon = gems.Add<Sprite>("gem_icon");
  icon.spriteName = "currency_gem";
  icon.size = {30.0f, 30.0f};
  icon.position = {-30.0f, 0.0f};
  AddLabel(gems, "count", "0", 26, {14.0f, 0.0f}).size = {60.0f, 30.0f};
  gems.SetActive(false);
  // Kept apart from slots_, so RefreshGrid does not count the gem cell as something on offer.
  gems_ = &gems;
  for (const ButtonLook& look : kLooks) {
    auto& button = grid.Add<Button>(CellName(look.button));
    button.size = kButtonSize;
    button.normalSprite = "btn_bonus";
    button.pressedSprite = "btn_bonus_pressed";
    button.disabledSprite = "btn_bonus_disabled";
    auto& icon = button.Add<Sprite>("icon");
    icon.spriteName = look.icon;
    icon.SetAnchor({0.5f, 0.5f});
    icon.size = {38.0f, 38.0f};
    icon.position = {-22.0f, 12.0f};
    AddLabel(button, "count", "x0", 20, {26.0f, 12.0f}).size = {50.0f, 28.0f};
    AddLabel(button, "caption", look.caption, 15, {0.0f, -24.0f});
    // The handler keeps only the button's value; Press looks the action up when the click comes,
    // and uses whichever bar is attached by then.
    const BonusButton which = look.button;
    button.onClick.Connect([this, which](Button&) { Press(which); });
    button.SetActive(false);
    SlotOf(look.button).button = &button;
  }
}

// Attaching the same bar again does nothing. The old pointer is compared with main() before it is
// dereferenced, because it may belong to a bar that is already gone. bar_ is set before SetView
// and ShowAllButtons, so view calls made from inside them already find the new bar.
void HudBonusButtons::Attach(BonusButtons* bar) {
  if (bar_ == bar) return;
  // A bar gone before the HUD has unregistered itself; only a live one is told.
  if (bar_ != nullptr && BonusButtons::main() == bar_ && bar_->View() == this) bar_->SetView(nullptr);
  bar_ = bar;
  if (bar_ == nullptr) return;
  bar_->SetView(this);
  // A bar already showing (the run started before this HUD was bound) shows again here.
  if (bar_->IsShown()) bar_->ShowAllButtons();
}

// Leaves the buttons' own flags alone, so whatever the bar offered or withdrew while this was off
// is right as soon as it is on again.
void HudBonusButtons::SetEnabled(bool on) {
  enabled_ = on;
  RefreshGrid();
  RefreshFastTravel();
}

void HudBonusButtons::OfferFastTravel(int currentEnvironmentSetId) {
  GameProfile* profile = GameProfile::SharedInstance();
  travelDestination_ =
      profile != nullptr ? BonusButtons::FastTravelDestination(profile->Player(), currentEnvironmentSetId) : -1;
  // An earlier DisableFastTravelButton may have left the button greyed out, so a new offer has to
  // enable it again.
  if (Widget* panel = fastTravel_.Get()) {
    if (auto* button = panel->Find<Button>("travel_button")) button->SetEnabled(true);
  }
  RefreshFastTravel();
}

void HudBonusButtons::HideFastTravel() {
  // IsFastTravelOffered accepts only values above zero, so -1 withdraws the offer.
  travelDestination_ = -1;
  RefreshFastTravel();
}

void HudBonusButtons::RefreshFastTravel() {
  Widget* panel = fastTravel_.Get();
  if (panel == nullptr) return;
  const bool shown = enabled_ && IsFastTravelOffered() && bar_ != nullptr && bar_->IsShown();
  // Runs once a frame through Refresh, so the panel is touched only when its state changes.
  if (panel->ActiveSelf() != shown) panel->SetActive(shown);
}

void HudBonusButtons::PressFastTravel() {
  if (bar_ == nullptr || !enabled_ || !IsFastTravelOffered()) return;
  bar_->FastTravelTo(travelDestination_);
}

// Drops presses while no bar is attached or the HUD is disabled; otherwise calls the look table's
// member function on the bar.
void HudBonusButtons::Press(BonusButton button) {
  if (bar_ == nullptr || !enabled_) return;
  (bar_->*LookOf(button).action)();
}

// Reads the button's own flag, so a button on offer counts as shown even while the grid around it
// is hidden.
bool HudBonusButtons::IsShown(BonusButton button) const {
  const Widget* widget = SlotOf(button).button.Get();
  return widget != nullptr && widget->ActiveSelf();
}

int HudBonusButtons::CountShown(BonusButton button) const { return IsShown(button) ? SlotOf(button).count : 0; }

// Relies on ActiveSelf ignoring parents: if a hidden grid made its buttons read as inactive, it
// could never come back.
void HudBonusButtons::RefreshGrid() {
  Widget* grid = grid_.Get();
  if (grid == nullptr) return;
  bool any = false;
  for (const Slot& slot : slots_) {
    const Widget* widget = slot.button.Get();
    any = any || (widget != nullptr && widget->ActiveSelf());
  }
  const bool shown = enabled_ && any;
  if (grid->ActiveSelf() != shown) grid->SetActive(shown);
}

// Stores the count before looking for the widget, so the slot is current even without one. A count
// of 3 writes "x3" and shows the button; zero or less hides it.
void HudBonusButtons::ShowButton(BonusButton button, int count) {
  Slot& slot = SlotOf(button);
  slot.count = count;
  Widget* widget = slot.button.Get();
  if (widget == nullptr) return;
  if (auto* label = widget->Find<Label>("count")) label->SetText(engine::Format("x{0}", count));
  widget->SetActive(count > 0);
  RefreshGrid();
}

void HudBonusButtons::HideButton(BonusButton button) {
  Slot& slot = SlotOf(button);
  slot.count = 0;
  if (Widget* widget = slot.button.Get()) widget->SetActive(false);
  RefreshGrid();
}

// Activates only the cell. The grid still needs a button on offer before the gem count can be
// seen.
void HudBonusButtons::ShowGemCount(int gems) {
  Widget* cell = gems_.Get();
  if (cell == nullptr) return;
  if (auto* label = cell->Find<Label>("count")) label->SetText(engine::Format("{0}", gems));
  cell->SetActive(true);
}

void HudBonusButtons::HideGemCount() {
  if (Widget* cell = gems_.Get()) cell->SetActive(false);
}

void HudBonusButtons::ShowLabel(std::string_view text) {
  auto* label = label_.As<Label>();
  if (label == nullptr) return;
  root_.Tweens().KillAll(*label);
  label->SetText(Localization::SharedInstance().Get(text));
  label->alpha = 1.0f;
  label->SetActive(true);
  root_.Tweens()
      .TweenAlpha(*label, 0.0f, kLabelFadeSeconds)
      .SetDelay(kLabelHoldSeconds)
      .OnComplete([label] { label->SetActive(false); });
}

// Also kills the pending fade, so nothing is left running on a hidden label.
void HudBonusButtons::HidePickupLabels() {
  Widget* label = label_.Get();
  if (label == nullptr) return;
  root_.Tweens().KillAll(*label);
  label->SetActive(false);
}

// Greys the button but leaves the panel and the stored destination as they are;
// CloseFastTravelButtons is what withdraws the offer.
void HudBonusButtons::DisableFastTravelButton(int destinationEnvironmentSetId) {
  if (Widget* panel = fastTravel_.Get()) {
    if (auto* button = panel->Find<Button>("travel_button")) button->SetEnabled(false);
  }
}

void HudBonusButtons::CloseFastTravelButtons() { HideFastTravel(); }
