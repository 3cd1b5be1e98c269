/*
 * Works out whether a power is unbought, bought or in use by the active character, and rewrites
 * its store cell to match. Refresh asks CurrentState afresh on each call and keeps no copy of the
 * answer, so a change in the profile shows only after the next Refresh.
 */
#include "ui/power_cell_data.h"

#include "profile/game_profile.h"

PowerCellData::State PowerCellData::CurrentState() const {
  GameProfile* profile = GameProfile::SharedInstance();
  if (profile == nullptr || !_data || !profile->Player().IsPowerPurchased(_data->PowerID)) return State::NotBought;
  const auto& characters = profile->Characters;
  const int active = profile->Player().activePlayerCharacter;
  const bool known = active >= 0 && static_cast<std::size_t>(active) < characters.size();
  // An active index outside the character list counts as nothing equipped, so a bought power then
  // reads as BoughtNotEquipped and the list is not indexed.
  const bool equipped =
      known && profile->IsPowerEquipped(_data->PowerID, characters[static_cast<std::size_t>(active)].characterId);
  return equipped ? State::Equipped : State::BoughtNotEquipped;
}

void PowerCellData::Refresh() {
  if (!_data) return;
  SetLabel("title", Localised(_data->Title));
  SetLabel("description", Localised(_data->Description));
  // The shared layout also has places for a detail, a count and level marks; a power uses none of
  // them.
  SetLabel("detail", "");
  SetLabel("count", "");
  SetIcon(_data->IconName);
  SetRankSprites(-1);
  switch (CurrentState()) {
    case State::NotBought:
      ShowState("");
      ShowPrice(_data->GetFinalCost(), _data->CostType);
      SetButton("Lbl_Buy", true);
      DimDescription(false);
      break;
    case State::Equipped:
      ShowState("Lbl_Purchased");
      ShowNoPrice();
      SetButton("Lbl_Equipped", false);
      DimDescription(true);
      break;
    case State::BoughtNotEquipped:
      ShowState("Lbl_Purchased");
      ShowNoPrice();
      SetButton("Lbl_Equip", true);
      DimDescription(false);
      break;
  }
}
