/*
 * Shows a profile character as a store cell, choosing price, state label and button from whether
 * it is unlocked and active. Both the state and the refresh look the character up by position each
 * time, so they follow changes to the profile.
 */
#include "ui/character_cell_data.h"

#include "profile/game_profile.h"

const CharacterStats* CharacterCellData::Character() const {
  GameProfile* profile = GameProfile::SharedInstance();
  // The default position of -1 fails here, as does one past the end: a list of three accepts 0 to
  // 2.
  if (profile == nullptr || _data < 0 || static_cast<std::size_t>(_data) >= profile->Characters.size()) return nullptr;
  return &profile->Characters[static_cast<std::size_t>(_data)];
}

CharacterCellData::State CharacterCellData::CurrentState() const {
  const CharacterStats* character = Character();
  // Unlocking is checked first, so a locked character shows its price even if it is marked active.
  if (character == nullptr || !character->unlocked) return State::NotBought;
  // The profile needs no null check here, because a character was found in it.
  const bool active = GameProfile::SharedInstance()->Player().activePlayerCharacter == _data;
  return active ? State::Active : State::BoughtNotActive;
}

void CharacterCellData::Refresh() {
  const CharacterStats* character = Character();
  if (character == nullptr) return;
  SetLabel("title", Localised(character->displayName));
  SetLabel("description", "");
  SetLabel("detail", "");
  SetLabel("count", "");
  SetIcon(character->IconName);
  SetRankSprites(-1);
  DimDescription(false);
  switch (CurrentState()) {
    case State::NotBought:
      ShowState("");
      ShowPrice(character->GetFinalCost(), character->unlockCostType);
      SetButton("Lbl_Buy", true);
      break;
    case State::Active:
      ShowState("Lbl_Purchased");
      ShowNoPrice();
      SetButton("Lbl_Equipped", false);
      break;
    case State::BoughtNotActive:
      ShowState("");
      ShowNoPrice();
      SetButton("Lbl_Equip", true);
      break;
  }
}
