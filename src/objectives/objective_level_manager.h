#pragma once

#include <string_view>
#include <vector>

#include "objectives/objective_level.h"

// The rank level table. The level at index L is level L.
class ObjectiveLevelManager {
 public:
  static constexpr std::string_view kResourcePath = "QIXGameData/ObjectiveLevels";
  static constexpr int kNoLevel = -999;

  // Reads the table from its resource (not signed). False, with the table empty, when it is
  // missing or malformed.
  static bool LoadFile();
  // The same from a text, for the loader and for tests.
  static bool LoadFromText(std::string_view text);

  // The difficulty wanted for the next objective. objectiveNumber is the number of objectives
  // already earned towards the next rank (0 to 2); 0 means the last objective of the current level.
  static int GetDifficulty(int currentLevel, int objectiveNumber);

  // Reward of level L; Coins and 0 for a level outside the table.
  static RankRewardType GetRankRewardTypeForLevel(int level);
  static int GetRankRewardQuanityOrItemForLevel(int level);

  static std::vector<ObjectiveLevel>& objectiveLevelsList();
};
