#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/widget.h"
#include "profile/stat_types.h"

// What every store cell shows and how: one loaded store cell layout with its title,
// description, icon, level marks, owned count, price with the icon of its currency, a state
// label and the buy button. The cells write their own texts (already localised).
class StoreCellData {
 public:
  static constexpr std::string_view kLayout = "ui/store_cell";
  static constexpr int kRankMarks = 5;

  // "Cell_" + the priority in eight digits + "_" + the title key.
  static std::string CellName(int sortPriority, std::string_view titleKey);
  // The picture of a price's currency: coins for `Coin`, gems for every other kind.
  static std::string_view CurrencyIcon(CostType type);

  explicit StoreCellData(engine::ui::Widget& cell);
  virtual ~StoreCellData() = default;
  StoreCellData(const StoreCellData&) = delete;
  StoreCellData& operator=(const StoreCellData&) = delete;

  engine::ui::Widget* Cell() const { return cell_.Get(); }
  virtual void Refresh() = 0;
  // The list renames a cell it binds to another entry.
  void Rename(std::string name);
  // The cell's badge ("!" in its corner): its item is new to the player.
  void SetNotificationIcon(bool shown);
  bool NotificationIconShown() const;

  // Bound by the list: what a press of the cell's buy button does.
  std::function<void()> onBuyPressed;

 protected:
  // The label's text as given; a key is looked up first with `Localised`.
  void SetLabel(std::string_view path, std::string text);
  static std::string Localised(std::string_view key);
  void SetIcon(std::string_view name);
  // The price with its currency's picture; `ShowNoPrice` hides both.
  void ShowPrice(int cost, CostType type);
  void ShowNoPrice();
  // The state label ("Lbl_Purchased"); an empty key hides it.
  void ShowState(std::string_view key);
  // The buy button's label and whether a press can do anything.
  void SetButton(std::string_view labelKey, bool enabled);
  void DimDescription(bool dimmed);
  // Levels bought out of five; fewer than zero hides the marks.
  void SetRankSprites(int level);

 private:
  engine::ui::WidgetRef cell_;
};
