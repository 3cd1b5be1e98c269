#pragma once

#include <memory>

#include "pickups/base_power.h"
#include "ui/power_cell_data.h"
#include "ui/ui_store_list.h"

// The store's powers page: buy a power, then equip it on every character at once.
class UIPowersList : public UIStoreList<std::shared_ptr<BasePower>, PowerCellData> {
 public:
  using UIStoreList::UIStoreList;

  // The cell's buy button: buys when affordable, equips a bought power, and refreshes what
  // changed.
  void CellBuyButtonPressed(PowerCellData& cell);
  // Buys the remembered power.
  void OnPurchaseYes();

  std::shared_ptr<BasePower> powerupToPurchase;

 protected:
  std::vector<std::shared_ptr<BasePower>> Catalogue() const override;
  int PriorityOf(const std::shared_ptr<BasePower>& entry) const override { return entry->SortPriority; }
  int IdOf(const std::shared_ptr<BasePower>& entry) const override { return entry->PowerID; }
  std::string TitleOf(const std::shared_ptr<BasePower>& entry) const override { return entry->Title; }
  void OnBuyPressed(PowerCellData& cell) override { CellBuyButtonPressed(cell); }

 private:
  PowerCellData* pressedCell_ = nullptr;
};
