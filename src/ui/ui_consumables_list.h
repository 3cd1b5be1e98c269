#pragma once

#include <memory>

#include "pickups/base_consumable.h"
#include "ui/consumable_cell_data.h"
#include "ui/ui_store_list.h"

// The store's consumables page: one more of a consumable per press, up to the most one may
// hold; a fast-travel ticket needs every environment set on the device first.
class UIConsumablesList : public UIStoreList<std::shared_ptr<BaseConsumable>, ConsumableCellData> {
 public:
  using UIStoreList::UIStoreList;

  void CellBuyButtonPressed(ConsumableCellData& cell);
  void OnPurchaseYes();

  std::shared_ptr<BaseConsumable> consumableToPurchase;

 protected:
  std::vector<std::shared_ptr<BaseConsumable>> Catalogue() const override;
  int PriorityOf(const std::shared_ptr<BaseConsumable>& entry) const override { return entry->SortPriority; }
  int IdOf(const std::shared_ptr<BaseConsumable>& entry) const override { return entry->PID; }
  std::string TitleOf(const std::shared_ptr<BaseConsumable>& entry) const override { return entry->Title; }
  void OnBuyPressed(ConsumableCellData& cell) override { CellBuyButtonPressed(cell); }

 private:
  // True when the press went to the download prompts instead.
  bool AskForEnvironments(const BaseConsumable& consumable);

  ConsumableCellData* pressedCell_ = nullptr;
};
