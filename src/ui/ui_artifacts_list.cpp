/*
 * Supplies the artifact catalogue to the list and carries out purchases from its cells. A press
 * records the artifact and cell, checks the limit and the price, and goes on to OnPurchaseYes,
 * which buys, redraws the cell and reports to the tutorials.
 */
#include "ui/ui_artifacts_list.h"

#include "pickups/artifact_store.h"
#include "pickups/pickup_inventory.h"
#include "profile/game_profile.h"
#include "ui/menu_tutorials.h"
#include "ui/store_currency.h"
#include "ui/ui_manager_qix.h"

std::vector<ArtifactProtoData> UIArtifactsList::Catalogue() const { return ArtifactStore::Artifacts(); }

void UIArtifactsList::CellBuyOneButtonPressed(ArtifactCellData& cell) {
  GameProfile* profile = GameProfile::SharedInstance();
  if (profile == nullptr) return;
  artifactToPurchase = cell.Data()._id;
  pressedCell_ = &cell;
  PlayerStats& player = profile->Player();
  if (!PickupInventory::IsArtifactMaxedOut(player, artifactToPurchase) &&
      PickupInventory::CanAffordArtifact(player, artifactToPurchase)) {
    OnPurchaseYes();
  }
  // Cleared once the press is handled, so no pointer to a cell outlives it.
  pressedCell_ = nullptr;
  StoreCurrency::UpdateCurrency();
}

// Relies on artifactToPurchase being set beforehand, a negative id meaning none. The limit and
// price are checked by the caller, not here.
void UIArtifactsList::OnPurchaseYes() {
  GameProfile* profile = GameProfile::SharedInstance();
  if (profile == nullptr || artifactToPurchase < 0) return;
  PickupInventory::PurchaseArtifact(profile->Player(), artifactToPurchase);
  StoreCurrency::UpdateCurrency();
  if (pressedCell_ != nullptr) pressedCell_->Refresh();
  UIManagerQix* manager = UIManagerQix::SharedInstance;
  if (manager != nullptr && manager->menuTutorials) manager->menuTutorials->SendEvent(kPurchaseHint);
}
