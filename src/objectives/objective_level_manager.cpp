/*
 * Loads the rank level table into one shared list and answers questions about it by level index. A
 * load replaces the whole list, and until one succeeds the lookups return their out-of-range
 * answers.
 */
#include "objectives/objective_level_manager.h"

#include "common/json_tools.h"
#include "common/kx.h"
#include "engine/resources.h"

std::vector<ObjectiveLevel>& ObjectiveLevelManager::objectiveLevelsList() {
  static std::vector<ObjectiveLevel> levels;
  return levels;
}

bool ObjectiveLevelManager::LoadFile() {
  const auto text = engine::Resources::Shared().LoadText(kResourcePath);
  if (!text) {
    objectiveLevelsList().clear();
    KX::ERROR("No objective levels file at {0}", kResourcePath);
    return false;
  }
  return LoadFromText(*text);
}

bool ObjectiveLevelManager::LoadFromText(std::string_view text) {
  auto& levels = objectiveLevelsList();
  // Cleared before parsing, so a failed load leaves no levels from an earlier one.
  levels.clear();
  std::string error;
  const auto root = engine::ParseJson(text, {}, &error);
  const engine::Json* data = root ? JSONTools::Member(*root, "data") : nullptr;
  if (data == nullptr || !data->is_array()) {
    KX::ERROR("Objective levels file is unreadable: {0}", root ? std::string("no data array") : error);
    return false;
  }
  levels.reserve(data->size());
  for (const auto& entry : *data) levels.emplace_back(entry);
  return true;
}

int ObjectiveLevelManager::GetDifficulty(int currentLevel, int objectiveNumber) {
  const auto& levels = objectiveLevelsList();
  // The level after the current one must exist too, even when only the current one is read.
  // Widening before the + 1 avoids overflow at the largest int.
  if (currentLevel < 0 || static_cast<long long>(levels.size()) <= static_cast<long long>(currentLevel) + 1) {
    return kNoLevel;
  }
  const bool lastOfLevel = objectiveNumber == 0;
  const ObjectiveLevel& level = levels[static_cast<std::size_t>(lastOfLevel ? currentLevel : currentLevel + 1)];
  const int wanted = lastOfLevel ? 3 : objectiveNumber;
  int sum = 0;
  // Finds the difficulty of the wanted objective by a running sum. With two objectives of
  // difficulty 1 and one of difficulty 3, the first and second give 1 and the third gives 3.
  // Counts that add up to less than wanted give 0.
  for (std::size_t d = 1; d < level.difficulties.size(); ++d) {
    sum += level.difficulties[d];
    if (sum >= wanted) return static_cast<int>(d);
  }
  return 0;
}

RankRewardType ObjectiveLevelManager::GetRankRewardTypeForLevel(int level) {
  const auto& levels = objectiveLevelsList();
  if (level < 0 || static_cast<std::size_t>(level) >= levels.size()) return RankRewardType::Coins;
  return levels[static_cast<std::size_t>(level)].rewardType;
}

int ObjectiveLevelManager::GetRankRewardQuanityOrItemForLevel(int level) {
  const auto& levels = objectiveLevelsList();
  if (level < 0 || static_cast<std::size_t>(level) >= levels.size()) return 0;
  return levels[static_cast<std::size_t>(level)].rewardValue;
}
