#pragma once

#include <string>
#include <vector>

#include "engine/json.h"
#include "profile/stat_types.h"

// One playable character. Its look, price and power come from the built-in character set;
// the save keeps only whether it is unlocked and which power it carries.
class CharacterStats {
 public:
  static constexpr int Version = 1;

  std::string displayName = "?";
  int characterId = 0;
  std::vector<int> gearItems;
  bool unlocked = false;
  int unlockCost = 1200;
  CostType unlockCostType = CostType::Coin;
  int protoVisualIndex = 0;
  std::vector<int> artifactItems;
  int powerID = 2;
  std::string IconName;
  float colliderRadius = 1.0f;
  std::string deathImagePrefix;
  std::vector<std::string> sounds;
  int SortPriority = 0;
  int DefaultSortPriority = 0;

  int GetFinalCost() const { return unlockCost; }

  engine::Json ToDict() const;
  // Applies a saved character record: only "u" and "pid", and only from version 1 on.
  void UpdateWithSerializedData(const engine::Json& dict);
};
