#pragma once

#include <vector>

#include "ui/character_cell_data.h"
#include "ui/ui_store_list.h"

namespace engine::ui {
class UiRoot;
}

// The world screen's characters: buy a character, or make a bought one the character the
// runner plays (set up on the runner a moment later).
class UICharacterList : public UIStoreList<int, CharacterCellData> {
 public:
  static constexpr float kRunnerSetUpDelay = 0.2f;

  UICharacterList(UIViewControllerQix& screen, engine::ui::Widget* gridWidget, engine::ui::UiRoot& root);

  void CellBuyButtonPressed(CharacterCellData& cell);
  void OnPurchaseYes();
  // Sets the runner up as the profile's active character.
  static void SetUpRunnerForActiveCharacter();

  int characterToPurchase = -1;

 protected:
  std::vector<int> Catalogue() const override;
  int PriorityOf(const int& entry) const override;
  int IdOf(const int& entry) const override;
  std::string TitleOf(const int& entry) const override;
  void OnBuyPressed(CharacterCellData& cell) override { CellBuyButtonPressed(cell); }

 private:
  void MakeActive(int position);

  engine::ui::UiRoot& root_;
  CharacterCellData* pressedCell_ = nullptr;
};
