/*
 * Fills a consumable's store cell from its data and the player's stock, rewriting the texts, icon
 * and state on every Refresh so nothing from an earlier one lingers.
 */
#include "ui/consumable_cell_data.h"

#include "engine/text_format.h"
#include "pickups/pickup_inventory.h"
#include "profile/game_profile.h"

void ConsumableCellData::Refresh() {
  GameProfile* profile = GameProfile::SharedInstance();
  if (!_data || profile == nullptr) return;
  const PlayerStats& player = profile->Player();
  SetLabel("title", Localised(_data->Title));
  SetLabel("description", Localised(_data->Description));
  SetLabel("detail", Localised(_data->Subtitle));
  SetLabel("count", engine::Format(Localised("Lbl_OwnedCount"), PickupInventory::GetConsumableCount(player, _data->PID)));
  SetIcon(_data->IconName);
  SetRankSprites(-1);
  ShowState("");
  DimDescription(false);
  // At the limit the cell keeps its texts but shows no price and a disabled button, and the return
  // keeps the lines below from undoing that.
  if (PickupInventory::IsConsumableMaxedOut(player, _data->PID)) {
    ShowNoPrice();
    SetButton("Lbl_Buy", false);
    return;
  }
  ShowPrice(_data->GetFinalCost(), _data->CostType);
  SetButton("Lbl_Buy", true);
}
