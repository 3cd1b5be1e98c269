#pragma once

#include <string>

#include "profile/stat_types.h"

class ArtifactProtoData;
class PlayerStats;

// The player's purchases of powers, consumables and artifacts, and their in-run use. Every
// purchase and reward is saved at once; a refusal (unknown item, too little money, nothing
// left) changes nothing.
class PickupInventory {
 public:
  // Powers.
  static bool CanAffordPower(const PlayerStats& player, int powerId);
  static void PurchasePower(PlayerStats& player, int powerId);
  // The player picks a power: a bought one is equipped on every character, one not yet bought
  // is bought when affordable. False when it could not be had (the store then offers coins).
  static bool SelectPower(int powerId);

  // Consumables.
  static bool CanAffordConsumable(const PlayerStats& player, int pid);
  static void PurchaseConsumable(PlayerStats& player, int pid);
  static void EarnConsumable(PlayerStats& player, int pid, int quantity);
  static bool PopConsumable(PlayerStats& player, int pid);
  static int GetConsumableCount(const PlayerStats& player, int pid);
  static bool IsConsumableMaxedOut(const PlayerStats& player, int pid);
  static std::string GetConsumableLocalizeString(int pid);

  // Artifacts. A missing definition is looked up in the catalogue.
  static bool IsArtifactMaxedOut(const PlayerStats& player, int artifactId);
  static int GetCostForLevel(const PlayerStats& player, const ArtifactProtoData& data);
  static bool CanAffordArtifact(const PlayerStats& player, int artifactId, const ArtifactProtoData* data = nullptr);
  static void PurchaseArtifact(PlayerStats& player, int artifactId, const ArtifactProtoData* data = nullptr);
  static bool CanAffordArtifactGem(const PlayerStats& player, int artifactId, const ArtifactProtoData* data = nullptr);
  static void GemArtifact(PlayerStats& player, int artifactId, const ArtifactProtoData* data = nullptr);
  static void UnGemAllArtifacts(PlayerStats& player);

  // The balance a price of that currency is paid from.
  static int Balance(const PlayerStats& player, CostType type);
  // The absolute price leaves the matching balance, which never wraps.
  static void Pay(PlayerStats& player, CostType type, int price);
};
