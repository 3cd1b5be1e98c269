#pragma once

#include <array>
#include <string>

#include "engine/json.h"
#include "profile/stat_types.h"

// One artifact: a permanent upgrade of one tuning value in five levels, plus a gem upgrade
// of a second value that lasts one run.
class ArtifactProtoData {
 public:
  static constexpr int kLevels = 5;
  static constexpr int kDefaultCost = 10000;

  ArtifactProtoData() = default;
  explicit ArtifactProtoData(const engine::Json& dict);

  engine::Json ToDict() const;
  std::string ToJson() const;
  // Level 1 to 5; any other level gives 0.
  int GetCost(int level) const;
  int GetFinalCost(int level) const { return GetCost(level); }
  double GetStatValue(int level) const;

  std::string _iconName;
  std::string _title = "Empty";
  std::string _gemmedTitle = "Empty";
  std::string _description = "none";
  std::string _buffDescription = "Empty";
  std::array<int, kLevels> _costs{kDefaultCost, kDefaultCost, kDefaultCost, kDefaultCost, kDefaultCost};
  StatType _statType = StatType::Total;
  StatValueType _statValueType = StatValueType::Percent;
  std::array<double, kLevels> _statValues{};
  StatType _gemmedStatType = StatType::Total;
  StatValueType _gemmedValueType = StatValueType::Percent;
  double _gemmedValue = 0.0;
  ::CostType _costType = ::CostType::Coin;
  int _id = 0;
  int _requiredRank = 0;
  int _progressionID = -1;
  int _nextArtifactIDInProgression = -1;
  int _sortPriority = 0;
  int DefaultSortPriority = 0;
};
