#pragma once

#include <memory>

#include "pickups/base_consumable.h"
#include "ui/store_cell_data.h"

// A consumable in the store: how many the player holds, and its price until the most one
// may hold.
class ConsumableCellData : public StoreCellData {
 public:
  using StoreCellData::StoreCellData;

  void SetData(std::shared_ptr<BaseConsumable> data) { _data = std::move(data); }
  const std::shared_ptr<BaseConsumable>& Data() const { return _data; }
  void Refresh() override;

 private:
  std::shared_ptr<BaseConsumable> _data;
};
