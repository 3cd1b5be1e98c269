/*
 * Offers the store's consumables and buys one per press. CellBuyButtonPressed first lets
 * AskForEnvironments divert a fast-travel press to the download prompts, then checks the holding
 * limit and the price before OnPurchaseYes makes the purchase and redraws the pressed cell.
 */
#include "ui/ui_consumables_list.h"

#include "pickups/consumable_store.h"
#include "pickups/pickup_inventory.h"
#include "profile/game_profile.h"
#include "ui/content_delivery_status.h"
#include "ui/store_currency.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_view_controller_qix.h"

namespace {
constexpr std::string_view kFastTravelType = "FastTravelConsumable";
}  // namespace

std::vector<std::shared_ptr<BaseConsumable>> UIConsumablesList::Catalogue() const {
  std::vector<std::shared_ptr<BaseConsumable>> consumables;
  for (const auto& consumable : ConsumableStore::consumablesList()) {
    // Empty entries are dropped here because PriorityOf, IdOf and TitleOf dereference theirs
    // unchecked.
    if (consumable) consumables.push_back(consumable);
  }
  return consumables;
}

bool UIConsumablesList::AskForEnvironments(const BaseConsumable& consumable) {
  UIManagerQix* manager = UIManagerQix::SharedInstance;
  // Without a manager there is nobody to run the prompts, so the purchase goes ahead.
  if (consumable.Type != kFastTravelType || manager == nullptr || manager->Content().AreAllSetsAvailable()) return false;
  // A ticket to a land the device lacks would be bought for nothing: the lands come first.
  manager->StartDownloadPrompts(true, false, false, [this] {
    // The prompts may end after the player has left this screen, so the cells are redrawn only
    // while it shows.
    if (viewController.IsShowing()) RefreshAllCells();
  });
  return true;
}

void UIConsumablesList::CellBuyButtonPressed(ConsumableCellData& cell) {
  GameProfile* profile = GameProfile::SharedInstance();
  const std::shared_ptr<BaseConsumable>& consumable = cell.Data();
  if (profile == nullptr || !consumable) return;
  // A diverted press buys nothing; the purchase takes another press once the sets are there.
  if (AskForEnvironments(*consumable)) return;
  PlayerStats& player = profile->Player();
  if (!PickupInventory::IsConsumableMaxedOut(player, consumable->PID) &&
      PickupInventory::CanAffordConsumable(player, consumable->PID)) {
    consumableToPurchase = consumable;
    pressedCell_ = &cell;
    OnPurchaseYes();
  }
  StoreCurrency::UpdateCurrency();
  cell.Refresh();
}

void UIConsumablesList::OnPurchaseYes() {
  GameProfile* profile = GameProfile::SharedInstance();
  if (profile == nullptr || !consumableToPurchase) return;
  PickupInventory::PurchaseConsumable(profile->Player(), consumableToPurchase->PID);
  StoreCurrency::UpdateCurrency();
  if (pressedCell_ != nullptr) pressedCell_->Refresh();
  pressedCell_ = nullptr;
}
