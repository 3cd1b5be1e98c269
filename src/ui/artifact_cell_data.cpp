/*
 * Fills an artifact's store cell from its authored data and the player's level, offering the next
 * level's price until the artifact is maxed out.
 */
#include "ui/artifact_cell_data.h"

#include "pickups/artifact_store.h"
#include "pickups/pickup_inventory.h"
#include "profile/game_profile.h"

void ArtifactCellData::Refresh() {
  GameProfile* profile = GameProfile::SharedInstance();
  // Without a profile the cell keeps what it last showed.
  if (profile == nullptr) return;
  const PlayerStats& player = profile->Player();
  const int level = player.GetArtifactLevel(_data._id);
  SetLabel("title", Localised(_data._title));
  SetLabel("description", Localised(_data._description));
  SetLabel("detail", Localised(_data._buffDescription));
  SetLabel("count", "");
  SetIcon(_data._iconName);
  SetRankSprites(level);
  ShowState("");
  DimDescription(false);
  // Tested before any cost is asked for, so no price is looked up past the last level.
  if (PickupInventory::IsArtifactMaxedOut(player, _data._id)) {
    ShowNoPrice();
    SetButton("Lbl_MaxLevel", false);
    return;
  }
  ShowPrice(PickupInventory::GetCostForLevel(player, _data), _data._costType);
  SetButton("Lbl_Buy", true);
}
