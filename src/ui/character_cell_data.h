#pragma once

#include "ui/store_cell_data.h"

class CharacterStats;

// A character on the world screen: its price until bought, then "equip" until it is the
// character the runner plays.
class CharacterCellData : public StoreCellData {
 public:
  enum class State { NotBought, Active, BoughtNotActive };

  using StoreCellData::StoreCellData;

  // The character's position in the profile's list.
  void SetData(int position) { _data = position; }
  int Data() const { return _data; }
  // Nothing when the profile has no character at that position.
  const CharacterStats* Character() const;
  State CurrentState() const;
  void Refresh() override;

 private:
  int _data = -1;
};
