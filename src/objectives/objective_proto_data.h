#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "objectives/calendar_time.h"
#include "objectives/condition_proto_data.h"
#include "objectives/objective_types.h"
#include "objectives/rank_reward_names.h"

// Every objective in the game: slot objectives, legendary ones, the daily activity and the
// weekly and team challenges. Texts are optional because the stored forms carry nulls.
class ObjectiveProtoData {
 public:
  ObjectiveProtoData() = default;
  explicit ObjectiveProtoData(int id);
  // The one reader shared by the data files, the save file and server challenges.
  explicit ObjectiveProtoData(const engine::Json& map);

  engine::Json ToDict(bool serializeNeighborProgress = false) const;
  std::string ToJson(bool serializeNeighborProgress = false) const;
  engine::Json ToWebObjectiveDict(bool serializeNeighborProgress = false) const;

  // The first condition, the only one evaluated; none for an objective without conditions.
  ConditionProtoData* FirstCondition() { return _conditionList.empty() ? nullptr : &_conditionList.front(); }
  const ConditionProtoData* FirstCondition() const {
    return _conditionList.empty() ? nullptr : &_conditionList.front();
  }
  // Complete when the first condition's progress has reached its target. An objective without
  // conditions can never be completed.
  bool IsComplete() const { return FirstCondition() != nullptr && FirstCondition()->IsComplete(); }

  std::optional<std::string> _title = "Empty";
  std::optional<std::string> _internalTitle = "Empty";
  std::optional<std::string> _iconNamePreEarned;
  std::optional<std::string> _iconNameEarned;
  std::optional<std::string> _descriptionPreEarned;
  std::optional<std::string> _descriptionEarned;
  int _pointValue = 0;
  bool _hidden = false;
  bool _canEarnMoreThanOnce = false;
  int _id = -1;
  ObjectiveCategory _category = ObjectiveCategory::Coin;
  ObjectiveDifficulty _difficulty = ObjectiveDifficulty::Difficulty1;
  std::vector<ConditionProtoData> _conditionList;
  RankRewardType _rewardType = RankRewardType::Coins;
  bool _guildChallenge = false;
  int _rewardValue = 0;
  int _environmentID = -1;
  CalendarTime _endDate;
  CalendarTime _startDate;

  bool operator==(const ObjectiveProtoData&) const = default;

 private:
  engine::Json Dict(bool web, bool serializeNeighborProgress) const;
};

// Catalogues and slots share records: a slot holds the catalogue's own record, so progress
// made in a slot is the catalogue entry's progress.
using ObjectiveRef = std::shared_ptr<ObjectiveProtoData>;
using ObjectiveList = std::vector<ObjectiveRef>;
