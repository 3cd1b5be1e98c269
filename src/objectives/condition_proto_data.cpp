/*
 * Reads one objective condition from JSON and writes it back. Two vocabularies are understood,
 * enum names under short local members and numeric codes under server members, and the choice is
 * made member by member with the local one winning. The filter has to be known before the type,
 * because a plain distance type is narrowed by it. ToDict produces the local form, and the web
 * form is that same set of members with a few added.
 */
#include "objectives/condition_proto_data.h"

#include <charconv>
#include <cstdlib>
#include <utility>

#include "common/json_tools.h"
#include "common/kx.h"

namespace {

using engine::Json;

// Server filter codes; their numbering differs from ours at 4, 5 and 14.
ObjectiveFilterType FilterFromServerCode(int code) {
  switch (code) {
    case 2: return ObjectiveFilterType::WithoutCoins;
    case 3: return ObjectiveFilterType::WithoutPowerups;
    case 4: return ObjectiveFilterType::WithoutArtifacts;
    case 5: return ObjectiveFilterType::WithoutTransition;
    case 14: return ObjectiveFilterType::WithoutStumble;
    default: break;
  }
  // These codes are cast unchanged, so the enumerators numbered 6 to 13 must keep their values.
  if (code >= 6 && code <= 13) return static_cast<ObjectiveFilterType>(code);
  return ObjectiveFilterType::None;
}

// A code outside the table counts as Distance, which RefineDistance may then narrow.
ObjectiveType TypeFromServerCode(int code) {
  static constexpr std::pair<int, ObjectiveType> kCodes[] = {
      {2, ObjectiveType::CollectCoins}, {3, ObjectiveType::CollectSpecialCurrency}, {4, ObjectiveType::Score}};
  for (const auto& [value, type] : kCodes) {
    if (value == code) return type;
  }
  return ObjectiveType::Distance;
}

ConditionRegionType RegionFromServerCode(int code) {
  static constexpr std::pair<int, ConditionRegionType> kCodes[] = {{2, ConditionRegionType::Fernholm},
                                                                   {3, ConditionRegionType::Ambertrail},
                                                                   {4, ConditionRegionType::DarkForest}};
  for (const auto& [value, region] : kCodes) {
    if (value == code) return region;
  }
  return ConditionRegionType::Any;
}

// A plain distance condition with a "without" filter watches the matching distance statistic.
ObjectiveType RefineDistance(ObjectiveType type, ObjectiveFilterType filter) {
  // Types other than plain Distance pass through, so a stored type that is already refined does
  // not change when read again. A filter without an entry in the table leaves Distance as it is.
  if (type != ObjectiveType::Distance) return type;
  static constexpr std::pair<ObjectiveFilterType, ObjectiveType> kRefined[] = {
      {ObjectiveFilterType::WithoutCoins, ObjectiveType::DistanceWithoutCoins},
      {ObjectiveFilterType::WithoutPowerups, ObjectiveType::DistanceWithoutPowerups},
      {ObjectiveFilterType::WithoutStumble, ObjectiveType::DistanceWithoutStumble},
      {ObjectiveFilterType::WithoutArtifacts, ObjectiveType::DistanceWithoutArtifacts},
      {ObjectiveFilterType::WithoutTransition, ObjectiveType::DistanceWithoutTransition},
  };
  for (const auto& [from, to] : kRefined) {
    if (from == filter) return to;
  }
  return type;
}

template <typename E>
bool ReadName(const Json& map, std::string_view key, E& out) {
  // On a missing member, a non-text or an unknown name, the output keeps its earlier value and the
  // result is false.
  const Json* value = JSONTools::Member(map, key);
  if (value == nullptr || !value->is_string()) return false;
  if (const auto parsed = ParseEnumName<E>(value->get_ref<const std::string&>())) {
    out = *parsed;
    return true;
  }
  return false;
}

std::optional<int> ParseDecimal(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The number's own text read back in single precision; texts holding a number are taken too.
std::optional<float> ParseSingle(const Json& value) {
  std::string text;
  if (value.is_number()) {
    text = engine::WriteJson(value);
  } else if (value.is_string()) {
    text = value.get<std::string>();
  } else {
    return std::nullopt;
  }
  float parsed = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The whole text must be a number that fits a float, so "12.5" is taken and "12.5m" is not.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return parsed;
}

// A bad entry costs only itself: {"1": 50, "x": 3} gives just 1 → 50 and a warning for "x".
// Anything but an object gives an empty map.
std::map<int, float> ReadEnvironmentProgress(const Json& object) {
  std::map<int, float> progress;
  if (!object.is_object()) return progress;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const auto env = ParseDecimal(it.key());
    const auto amount = ParseSingle(it.value());
    if (!env || !amount) {
      KX::WARN("Skipping activity progress entry '{0}'", it.key());
      continue;
    }
    progress[*env] = *amount;
  }
  return progress;
}

}  // namespace

ConditionProtoData::ConditionProtoData(const Json& map) {
  if (const Json* envs = JSONTools::Member(map, "ActiEarnedStatForEnvs")) {
    _actiEarnedStatForEnvs = ReadEnvironmentProgress(*envs);
  }
  if (const Json* count = JSONTools::Member(map, "ActiRewardedCount")) _actiRewardedCount = JSONTools::ReadInt(count);
  // The local target wins over the server's; with neither present the target stays at -1.
  if (const Json* target = JSONTools::Member(map, "SV")) {
    _statValue = JSONTools::ReadInt(target);
  } else if (const Json* serverTarget = JSONTools::Member(map, "conditionValue")) {
    _statValue = JSONTools::ReadInt(serverTarget);
  }
  if (const Json* earned = JSONTools::Member(map, "EarnedSv")) _earnedStatValue = JSONTools::ReadInt(earned);
  if (const Json* team = JSONTools::Member(map, "NeighborEarnedSV")) _earnedNeighborValue = JSONTools::ReadInt(team);

  // Presence decides, not validity: an "FT" with an unknown name keeps the default filter and
  // "filterIndex" is not consulted. This block must stay ahead of the type, which uses the filter.
  if (JSONTools::Member(map, "FT") != nullptr) {
    ReadName(map, "FT", _filterType);
  } else {
    _filterType = FilterFromServerCode(JSONTools::ReadInt(map, "filterIndex"));
  }

  // With server codes, conditionType 1 and filterIndex 2 give Distance, then DistanceWithoutCoins.
  // An unknown name in "T" keeps the default type without refining it.
  if (JSONTools::Member(map, "T") != nullptr) {
    if (ReadName(map, "T", _type)) _type = RefineDistance(_type, _filterType);
  } else {
    _type = RefineDistance(TypeFromServerCode(JSONTools::ReadInt(map, "conditionType")), _filterType);
  }

  if (JSONTools::Member(map, "TT") != nullptr) {
    // Only a real boolean counts for "oneRun"; a number there leaves the default time type.
    ReadName(map, "TT", _timeType);
  } else if (const Json* oneRun = JSONTools::Member(map, "oneRun"); oneRun != nullptr && oneRun->is_boolean()) {
    _timeType = oneRun->get<bool>() ? ObjectiveTimeType::PerRun : ObjectiveTimeType::OverTime;
  }

  // ToDict writes neither of these two, so a condition rebuilt from the local form has index 0 and
  // region Any.
  if (const Json* index = JSONTools::Member(map, "conditionIndex")) _conditionIndex = JSONTools::ReadInt(index);
  if (const Json* region = JSONTools::Member(map, "region")) _regionType = RegionFromServerCode(JSONTools::ReadInt(region));
}

Json ConditionProtoData::ToDict() const {
  Json envs = Json::object();
  for (const auto& [env, amount] : _actiEarnedStatForEnvs) {
    // JSON member names are text, so the environment number is written in decimal for ParseDecimal
    // to read back. Widening float to double is exact and loses nothing.
    envs[engine::ToText(env)] = static_cast<double>(amount);
  }
  Json dict = Json::object();
  dict["T"] = std::string(EnumName(_type));
  dict["TT"] = std::string(EnumName(_timeType));
  dict["FT"] = std::string(EnumName(_filterType));
  dict["SV"] = _statValue;
  dict["EarnedSv"] = _earnedStatValue;
  dict["ActiRewardedCount"] = _actiRewardedCount;
  dict["ActiEarnedStatForEnvs"] = std::move(envs);
  return dict;
}

std::string ConditionProtoData::ToJson() const { return engine::WriteJson(ToDict()); }

Json ConditionProtoData::ToWebCondDict(bool serializeNeighborProgress) const {
  Json dict = Json::object();
  dict["conditionIndex"] = _conditionIndex;
  const Json local = ToDict();
  // Copies every local member, so a field added to ToDict reaches the web form too. The
  // constructor can read the result, since it prefers the local names.
  for (auto it = local.begin(); it != local.end(); ++it) dict[it.key()] = it.value();
  if (serializeNeighborProgress) dict["NeighborEarnedSV"] = _earnedNeighborValue;
  return dict;
}

// Team progress is left out of this text; a caller that needs it has to use ToWebCondDict(true).
std::string ConditionProtoData::ToWebCondJson() const { return engine::WriteJson(ToWebCondDict(false)); }
