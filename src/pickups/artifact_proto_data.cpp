/*
 * Converts an artifact between its catalogue record and its fields. Reading starts from the
 * defaults in the class and replaces what the record supplies; ToDict writes the same keys back.
 * Both directions share the key tables for the five levels, so a renamed key changes in one place.
 */
#include "pickups/artifact_proto_data.h"

#include <cstdint>

#include "common/json_tools.h"
#include "pickups/number_text.h"

namespace {

// Index 0 is level 1, whose key has no suffix; the order must match _costs and _statValues.
constexpr std::array<std::string_view, ArtifactProtoData::kLevels> kCostKeys{"Cost", "Cost_lv2", "Cost_lv3", "Cost_lv4",
                                                                             "Cost_lv5"};
constexpr std::array<std::string_view, ArtifactProtoData::kLevels> kValueKeys{
    "StatValue", "StatValue_lv2", "StatValue_lv3", "StatValue_lv4", "StatValue_lv5"};

// A missing or non-text value leaves the field alone, so defaults such as "Empty" survive.
void ReadText(const engine::Json& dict, std::string_view key, std::string& field) {
  const engine::Json* value = JSONTools::Member(dict, key);
  if (value != nullptr && value->is_string()) field = value->get<std::string>();
}

// A name that fromName does not know also leaves the default, so a misspelt type is not reported
// here.
template <typename Enum>
void ReadEnum(const engine::Json& dict, std::string_view key, Enum& field,
              std::optional<Enum> (*fromName)(std::string_view)) {
  const engine::Json* value = JSONTools::Member(dict, key);
  if (value == nullptr || !value->is_string()) return;
  if (auto named = fromName(value->get<std::string>())) field = *named;
}

// Prices are never negative; the largest negative integer has no positive twin and stops at
// the largest price instead of wrapping.
int AbsoluteCost(std::int32_t cost) { return cost == INT32_MIN ? INT32_MAX : (cost < 0 ? -cost : cost); }

// Only a real JSON number counts: the text "5" gives 0, unlike SortPriority below, which goes
// through the text reader.
double ReadNumberOrZero(const engine::Json* value) {
  return value != nullptr && value->is_number() ? JSONTools::ReadDouble(value) : 0.0;
}

}  // namespace

ArtifactProtoData::ArtifactProtoData(const engine::Json& dict) {
  // Anything but an object yields an artifact with all its defaults, not an error; the caller sees
  // no difference from an empty record.
  if (!dict.is_object()) return;
  ReadText(dict, "IconName", _iconName);
  ReadText(dict, "Title", _title);
  ReadText(dict, "GemmedTitle", _gemmedTitle);
  ReadText(dict, "Description", _description);
  ReadText(dict, "BuffDescription", _buffDescription);
  for (int i = 0; i < kLevels; ++i) {
    // A missing cost keeps kDefaultCost, while a missing stat value becomes 0. A record with only
    // "Cost": -250 therefore costs 250 at level 1 and 10000 at levels 2 to 5.
    if (const engine::Json* cost = JSONTools::Member(dict, kCostKeys[static_cast<std::size_t>(i)])) {
      _costs[static_cast<std::size_t>(i)] = AbsoluteCost(JSONTools::ReadInt(cost));
    }
    _statValues[static_cast<std::size_t>(i)] = ReadNumberOrZero(JSONTools::Member(dict, kValueKeys[static_cast<std::size_t>(i)]));
  }
  ReadEnum(dict, "StatType", _statType, &StatTypeFromName);
  ReadEnum(dict, "StatValueType", _statValueType, &StatValueTypeFromName);
  ReadEnum(dict, "GemmedStatType", _gemmedStatType, &StatTypeFromName);
  ReadEnum(dict, "GemmedValueType", _gemmedValueType, &StatValueTypeFromName);
  _gemmedValue = ReadNumberOrZero(JSONTools::Member(dict, "GemmedValue"));
  ReadEnum(dict, "CostType", _costType, &CostTypeFromName);
  // Absent numbers keep their defaults: 0 for the id and the rank, -1 for the two progression
  // fields.
  if (const engine::Json* id = JSONTools::Member(dict, "PID")) _id = JSONTools::ReadInt(id);
  if (const engine::Json* rank = JSONTools::Member(dict, "rank")) _requiredRank = JSONTools::ReadInt(rank);
  if (const engine::Json* prog = JSONTools::Member(dict, "Prog")) _progressionID = JSONTools::ReadInt(prog);
  if (const engine::Json* next = JSONTools::Member(dict, "NextProg")) _nextArtifactIDInProgression = JSONTools::ReadInt(next);
  if (auto sort = ReadIntText(JSONTools::Member(dict, "SortPriority"))) _sortPriority = *sort;
}

// Costs go out without the sign they may have had in the record. DefaultSortPriority is left out,
// so it does not survive a trip through JSON.
engine::Json ArtifactProtoData::ToDict() const {
  engine::Json dict = engine::Json::object();
  dict["Title"] = _title;
  dict["GemmedTitle"] = _gemmedTitle;
  dict["IconName"] = _iconName;
  dict["Description"] = _description;
  dict["BuffDescription"] = _buffDescription;
  for (int i = 0; i < kLevels; ++i) dict[std::string(kCostKeys[static_cast<std::size_t>(i)])] = _costs[static_cast<std::size_t>(i)];
  dict["StatType"] = std::string(StatTypeName(_statType));
  dict["StatValueType"] = std::string(StatValueTypeName(_statValueType));
  for (int i = 0; i < kLevels; ++i) {
    dict[std::string(kValueKeys[static_cast<std::size_t>(i)])] = _statValues[static_cast<std::size_t>(i)];
  }
  dict["GemmedStatType"] = std::string(StatTypeName(_gemmedStatType));
  dict["GemmedValueType"] = std::string(StatValueTypeName(_gemmedValueType));
  dict["GemmedValue"] = _gemmedValue;
  dict["CostType"] = std::string(CostTypeName(_costType));
  dict["Prog"] = _progressionID;
  dict["NextProg"] = _nextArtifactIDInProgression;
  // Written as text, unlike the other numbers here; the constructor reads it back with
  // ReadIntText.
  dict["SortPriority"] = std::to_string(_sortPriority);
  dict["PID"] = _id;
  dict["rank"] = _requiredRank;
  return dict;
}

std::string ArtifactProtoData::ToJson() const { return engine::WriteJson(ToDict()); }

// Levels count from 1, so level 3 reads index 2. The 0 for a level out of range looks like a free
// upgrade: check the level before charging by it.
int ArtifactProtoData::GetCost(int level) const {
  return level >= 1 && level <= kLevels ? _costs[static_cast<std::size_t>(level - 1)] : 0;
}

// Uses the same level numbering; a 0 here can also mean that the record had no number for that
// level.
double ArtifactProtoData::GetStatValue(int level) const {
  return level >= 1 && level <= kLevels ? _statValues[static_cast<std::size_t>(level - 1)] : 0.0;
}
