#pragma once

#include <map>
#include <string>

#include "engine/json.h"
#include "objectives/objective_types.h"

// One condition of an objective: the statistic it watches, how progress accumulates, the
// target and the progress so far. Only an objective's first condition is ever evaluated.
class ConditionProtoData {
 public:
  ConditionProtoData() = default;
  // Reads the local form ("T", "SV", ...) and the server form ("conditionType", ...) alike;
  // absent members keep the defaults.
  explicit ConditionProtoData(const engine::Json& map);

  engine::Json ToDict() const;
  std::string ToJson() const;
  engine::Json ToWebCondDict(bool serializeNeighborProgress) const;
  std::string ToWebCondJson() const;

  bool IsComplete() const { return _earnedStatValue >= _statValue; }

  ObjectiveType _type = ObjectiveType::Distance;
  ObjectiveTimeType _timeType = ObjectiveTimeType::PerRun;
  ObjectiveFilterType _filterType = ObjectiveFilterType::None;
  ConditionRegionType _regionType = ConditionRegionType::Any;
  int _statValue = -1;
  int _earnedStatValue = 0;
  int _conditionIndex = 0;
  int _earnedNeighborValue = 0;
  std::map<int, float> _actiEarnedStatForEnvs;
  int _actiRewardedCount = 0;

  bool operator==(const ConditionProtoData&) const = default;
};
