/*
 * Writes the parts of one store cell, each found by its path in the cell's layout, for the derived
 * cells' Refresh to combine. The cell is held through a WidgetRef and looked up again on each
 * call, and a cell or part that is not there is passed over in silence. Texts go through SetLabel,
 * which also stops the layout's own localisation from competing. Setters that hide or dim
 * something also have a call that brings it back, since a cell can be bound to another entry.
 */
#include "ui/store_cell_data.h"

#include <cstdio>

#include "engine/text_format.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "localisation/localization.h"
#include "localisation/ui_localize.h"

namespace {
constexpr float kDimmedAlpha = 0.45f;
}  // namespace

// Zero padding makes names sort as text in the order of their numbers: priority 9 gives
// "Cell_00000009_" and 10 gives "Cell_00000010_", where bare digits would put 10 first. This holds
// for priorities from 0 to 99999999. A 32-bit int needs at most eleven characters, so the buffer
// has room.
std::string StoreCellData::CellName(int sortPriority, std::string_view titleKey) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08d", sortPriority);
  return "Cell_" + std::string(digits) + "_" + std::string(titleKey);
}

std::string_view StoreCellData::CurrencyIcon(CostType type) {
  return type == CostType::Coin ? "currency_coin" : "currency_gem";
}

StoreCellData::StoreCellData(engine::ui::Widget& cell) : cell_(&cell) {
  if (auto* buy = cell.Find<engine::ui::Button>("buy")) {
    // The handler reads onBuyPressed at the moment of the press, so the list may bind or replace
    // it after construction. It captures this, so the object has to stay at one address and
    // outlive any press.
    buy->onClick.Connect([this](engine::ui::Button&) {
      if (onBuyPressed) onBuyPressed();
    });
  }
}

// An empty key gives an empty text without a lookup, which lets ShowState("") blank its label.
std::string StoreCellData::Localised(std::string_view key) {
  return key.empty() ? std::string() : Localization::SharedInstance().Get(std::string(key));
}

void StoreCellData::SetLabel(std::string_view path, std::string text) {
  engine::ui::Widget* cell = cell_.Get();
  auto* label = cell != nullptr ? cell->Find<engine::ui::Label>(path) : nullptr;
  if (label == nullptr) return;
  // The cell writes its own texts; the layout's key no longer applies.
  if (auto* words = label->GetComponent<UILocalize>()) words->SetEnabled(false);
  label->SetText(std::move(text));
}

void StoreCellData::SetNotificationIcon(bool shown) {
  engine::ui::Widget* cell = cell_.Get();
  if (cell == nullptr) return;
  engine::ui::Widget* notice = cell->Child("notice");
  // The badge is built the first time it is wanted; hiding one that was never shown creates
  // nothing. Later calls find it by name and only switch it.
  if (notice == nullptr && !shown) return;
  if (notice == nullptr) {
    auto& badge = cell->Add<engine::ui::Sprite>("notice");
    badge.spriteName = "btn_red";
    badge.SetAnchor({0.0f, 1.0f});
    badge.position = {14.0f, -14.0f};
    badge.size = {32.0f, 32.0f};
    badge.SetDepth(50);
    auto& mark = badge.Add<engine::ui::Label>("exclamation");
    mark.anchorMin = {0.0f, 0.0f};
    mark.anchorMax = {1.0f, 1.0f};
    mark.size = {0.0f, 0.0f};
    mark.fontSize = 22;
    mark.SetText("!");
    notice = &badge;
  }
  notice->SetActive(shown);
}

bool StoreCellData::NotificationIconShown() const {
  const engine::ui::Widget* cell = cell_.Get();
  const engine::ui::Widget* notice = cell != nullptr ? cell->Child("notice") : nullptr;
  return notice != nullptr && notice->ActiveSelf();
}

void StoreCellData::SetIcon(std::string_view name) {
  engine::ui::Widget* cell = cell_.Get();
  if (auto* icon = cell != nullptr ? cell->Find<engine::ui::Sprite>("icon") : nullptr) icon->spriteName = std::string(name);
}

void StoreCellData::ShowPrice(int cost, CostType type) {
  engine::ui::Widget* cell = cell_.Get();
  if (cell == nullptr) return;
  SetLabel("CostLabel", engine::Format("{0}", cost));
  // Switched on again because ShowNoPrice may have hidden it while the item was owned.
  if (engine::ui::Widget* label = cell->Find("CostLabel")) label->SetActive(true);
  if (auto* icon = cell->Find<engine::ui::Sprite>("cost_icon")) {
    icon->spriteName = std::string(CurrencyIcon(type));
    icon->SetActive(true);
  }
}

void StoreCellData::ShowNoPrice() {
  engine::ui::Widget* cell = cell_.Get();
  if (cell == nullptr) return;
  for (std::string_view part : {"CostLabel", "cost_icon"}) {
    if (engine::ui::Widget* widget = cell->Find(part)) widget->SetActive(false);
  }
}

void StoreCellData::ShowState(std::string_view key) {
  engine::ui::Widget* cell = cell_.Get();
  engine::ui::Widget* state = cell != nullptr ? cell->Find("status") : nullptr;
  if (state == nullptr) return;
  SetLabel("status", Localised(key));
  // The label is hidden as well as emptied, and a later call with a key brings it back.
  state->SetActive(!key.empty());
}

void StoreCellData::SetButton(std::string_view labelKey, bool enabled) {
  engine::ui::Widget* cell = cell_.Get();
  auto* buy = cell != nullptr ? cell->Find<engine::ui::Button>("buy") : nullptr;
  if (buy == nullptr) return;
  buy->SetEnabled(enabled);
  SetLabel("buy/label", Localised(labelKey));
}

void StoreCellData::DimDescription(bool dimmed) {
  engine::ui::Widget* cell = cell_.Get();
  if (engine::ui::Widget* description = cell != nullptr ? cell->Find("description") : nullptr) {
    description->alpha = dimmed ? kDimmedAlpha : 1.0f;
  }
}

// Level 3 lights rank1 to rank3 and leaves rank4 and rank5 off. Level 0 shows five unlit marks,
// while -1 hides the whole group; a level above five simply lights them all.
void StoreCellData::SetRankSprites(int level) {
  engine::ui::Widget* cell = cell_.Get();
  engine::ui::Widget* ranks = cell != nullptr ? cell->Find("ranks") : nullptr;
  if (ranks == nullptr) return;
  ranks->SetActive(level >= 0);
  for (int mark = 1; mark <= kRankMarks; ++mark) {
    if (auto* sprite = ranks->Find<engine::ui::Sprite>("rank" + engine::ToText(mark))) {
      sprite->spriteName = mark <= level ? "rank_on" : "rank_off";
    }
  }
}

void StoreCellData::Rename(std::string name) {
  // An unchanged name is left alone, so binding a cell to the same entry again does not rename it.
  if (engine::ui::Widget* cell = cell_.Get(); cell != nullptr && cell->Name() != name) cell->SetName(std::move(name));
}
