/*
 * Lists the profile's characters for buying or choosing, handing round positions in the profile's
 * list and looking the stats up again when they are needed. A press branches on the cell's state:
 * an affordable character is bought through OnPurchaseYes, and a bought one goes to MakeActive.
 * MakeActive stores the choice at once and lets SetUpRunnerForActiveCharacter read it back after a
 * short delay.
 */
#include "ui/ui_character_list.h"

#include "engine/ui/ui_root.h"
#include "profile/game_profile.h"
#include "run/game_player.h"
#include "ui/store_currency.h"

namespace {

// Yields null without a profile or for a position outside the list, so callers must test the
// result. The pointer reaches into the profile's own list and should not be kept.
const CharacterStats* CharacterAt(int position) {
  GameProfile* profile = GameProfile::SharedInstance();
  if (profile == nullptr || position < 0 || static_cast<std::size_t>(position) >= profile->Characters.size()) {
    return nullptr;
  }
  return &profile->Characters[static_cast<std::size_t>(position)];
}

}  // namespace

UICharacterList::UICharacterList(UIViewControllerQix& screen, engine::ui::Widget* gridWidget, engine::ui::UiRoot& root)
    : UIStoreList(screen, gridWidget), root_(root) {}

std::vector<int> UICharacterList::Catalogue() const {
  std::vector<int> positions;
  if (const GameProfile* profile = GameProfile::SharedInstance()) {
    for (std::size_t i = 0; i < profile->Characters.size(); ++i) positions.push_back(static_cast<int>(i));
  }
  return positions;
}

int UICharacterList::PriorityOf(const int& entry) const {
  const CharacterStats* character = CharacterAt(entry);
  return character != nullptr ? character->SortPriority : 0;
}

// An entry that no longer resolves falls back to its position, so there is still a number to give.
int UICharacterList::IdOf(const int& entry) const {
  const CharacterStats* character = CharacterAt(entry);
  return character != nullptr ? character->characterId : entry;
}

std::string UICharacterList::TitleOf(const int& entry) const {
  const CharacterStats* character = CharacterAt(entry);
  return character != nullptr ? character->displayName : std::string();
}

void UICharacterList::CellBuyButtonPressed(CharacterCellData& cell) {
  GameProfile* profile = GameProfile::SharedInstance();
  if (profile == nullptr || cell.Character() == nullptr) return;
  switch (cell.CurrentState()) {
    case CharacterCellData::State::NotBought:
      if (profile->Player().CanAffordHero(cell.Data())) {
        characterToPurchase = cell.Data();
        pressedCell_ = &cell;
        OnPurchaseYes();
      }
      break;
    case CharacterCellData::State::BoughtNotActive:
      MakeActive(cell.Data());
      break;
    case CharacterCellData::State::Active:
      // Already the one the runner plays: nothing changes, so nothing is saved.
      break;
  }
  StoreCurrency::UpdateCurrency();
  cell.Refresh();
}

void UICharacterList::OnPurchaseYes() {
  GameProfile* profile = GameProfile::SharedInstance();
  if (profile == nullptr || characterToPurchase < 0) return;
  profile->Player().PurchaseHero(characterToPurchase);
  StoreCurrency::UpdateCurrency();
  if (pressedCell_ != nullptr) pressedCell_->Refresh();
  pressedCell_ = nullptr;
}

// Uses the profile unchecked, so the caller must have tested it, as CellBuyButtonPressed does.
void UICharacterList::MakeActive(int position) {
  GameProfile* profile = GameProfile::SharedInstance();
  profile->Player().activePlayerCharacter = position;
  // The runner changes once the press has been seen.
  root_.Tweens()
      .Wait(kRunnerSetUpDelay)
      .OnComplete([] { SetUpRunnerForActiveCharacter(); });
  profile->Serialize();
  // The cell that was active until now changes too, not just the pressed one.
  RefreshAllCells();
}

void UICharacterList::SetUpRunnerForActiveCharacter() {
  GameProfile* profile = GameProfile::SharedInstance();
  GamePlayer* runner = GamePlayer::SharedInstance;
  if (profile == nullptr || runner == nullptr) return;
  // Read when the delay ends, not when the press came: after two quick presses both calls set up
  // the later choice.
  const int position = profile->Player().activePlayerCharacter;
  const CharacterStats* character = CharacterAt(position);
  if (character != nullptr) runner->SetUpCharacter(position, character->colliderRadius);
}
