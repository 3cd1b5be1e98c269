#pragma once

#include <memory>

#include "pickups/base_power.h"
#include "ui/store_cell_data.h"

// A power in the store: its price until bought, then "equip" until it is the active
// character's power, then shown as the one in use.
class PowerCellData : public StoreCellData {
 public:
  enum class State { NotBought, Equipped, BoughtNotEquipped };

  using StoreCellData::StoreCellData;

  void SetData(std::shared_ptr<BasePower> data) { _data = std::move(data); }
  const std::shared_ptr<BasePower>& Data() const { return _data; }
  State CurrentState() const;
  void Refresh() override;

 private:
  std::shared_ptr<BasePower> _data;
};
