/*
 * Lists the store's powers and handles the buy button, whose effect follows the cell's state: an
 * unbought power is purchased, a bought one is equipped, an equipped one is left alone. A purchase
 * passes through powerupToPurchase and pressedCell_, which must be set before OnPurchaseYes runs.
 */
#include "ui/ui_powers_list.h"

#include "pickups/pickup_inventory.h"
#include "pickups/power_store.h"
#include "profile/game_profile.h"
#include "ui/store_currency.h"

std::vector<std::shared_ptr<BasePower>> UIPowersList::Catalogue() const {
  std::vector<std::shared_ptr<BasePower>> powers;
  for (const auto& power : PowerStore::Powers()) {
    // Empty entries are dropped because the list's accessors dereference each power without
    // checking.
    if (power) powers.push_back(power);
  }
  return powers;
}

void UIPowersList::CellBuyButtonPressed(PowerCellData& cell) {
  GameProfile* profile = GameProfile::SharedInstance();
  const std::shared_ptr<BasePower>& power = cell.Data();
  if (profile == nullptr || !power) return;
  switch (cell.CurrentState()) {
    case PowerCellData::State::NotBought:
      // Too few coins or gems: nothing is bought, charged or saved.
      if (PickupInventory::CanAffordPower(profile->Player(), power->PowerID)) {
        powerupToPurchase = power;
        pressedCell_ = &cell;
        OnPurchaseYes();
      }
      break;
    case PowerCellData::State::BoughtNotEquipped:
      for (CharacterStats& character : profile->Characters) character.powerID = power->PowerID;
      profile->Serialize();
      // Equipping takes the previous power off too, so more cells than the pressed one change.
      RefreshAllCells();
      break;
    case PowerCellData::State::Equipped:
      break;
  }
  StoreCurrency::UpdateCurrency();
  cell.Refresh();
}

void UIPowersList::OnPurchaseYes() {
  GameProfile* profile = GameProfile::SharedInstance();
  if (profile == nullptr || !powerupToPurchase) return;
  // Affordability is checked by the caller, not here.
  PickupInventory::PurchasePower(profile->Player(), powerupToPurchase->PowerID);
  StoreCurrency::UpdateCurrency();
  if (pressedCell_ != nullptr) pressedCell_->Refresh();
  pressedCell_ = nullptr;
}
