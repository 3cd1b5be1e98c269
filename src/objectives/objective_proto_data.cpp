/*
 * Builds an objective record from JSON, either its own stored form or a server challenge, and
 * writes it back in a local or a web form. The constructor goes through the members in turn,
 * falling back from local names to server names, and hands each entry of "conditions" to
 * ConditionProtoData. Some server values sit inside the first condition and replace what was read
 * from the objective itself, so the order of the steps matters. Both written forms come from Dict
 * and differ only in how the conditions are rendered.
 */
#include "objectives/objective_proto_data.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "common/json_tools.h"
#include "common/kx.h"

namespace {

using engine::Json;

std::optional<std::string> ReadText(const Json* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

// The first present member among `keys`, as a text (a non-text gives none); `absent` when none is present.
std::optional<std::string> ReadFirstText(const Json& map, std::initializer_list<std::string_view> keys,
                                         std::optional<std::string> absent) {
  for (const auto key : keys) {
    // The search ends at the first present member even if it is not text: with "Title" as the
    // number 5, "challengeTitle" is not tried and the result is none.
    if (const Json* value = JSONTools::Member(map, key)) return ReadText(value);
  }
  return absent;
}

std::optional<std::int64_t> ReadJsonInteger(const Json& map, std::string_view key) {
  const Json* value = JSONTools::Member(map, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_number_integer()) {
    KX::WARN("Objective member '{0}' is not an integer; keeping the default", key);
    return std::nullopt;
  }
  // Values above the signed 64-bit maximum wrap to negative ones; the largest unsigned value
  // becomes -1.
  if (value->is_number_unsigned()) return static_cast<std::int64_t>(value->get<std::uint64_t>());
  return value->get<std::int64_t>();
}

std::optional<bool> ReadJsonBool(const Json& map, std::string_view key) {
  const Json* value = JSONTools::Member(map, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_boolean()) {
    KX::WARN("Objective member '{0}' is not a boolean; keeping the default", key);
    return std::nullopt;
  }
  return value->get<bool>();
}

// Point values are authored as magnitudes; a stray sign is dropped.
int AbsoluteLow32(std::int64_t value) {
  // Keeps the low 32 bits and then drops the sign: -50 gives 50, and 4294967297 gives 1.
  const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
  // The smallest 32-bit value has no positive counterpart and negating it would overflow, so it
  // becomes 2147483647.
  if (low == std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::max();
  return low < 0 ? -low : low;
}

// The three server grades are spread over our seven: 3 gives Difficulty7, 2 gives Difficulty4, and
// any other code gives Difficulty1.
ObjectiveDifficulty DifficultyFromServerCode(int code) {
  if (code == 3) return ObjectiveDifficulty::Difficulty7;
  if (code == 2) return ObjectiveDifficulty::Difficulty4;
  return ObjectiveDifficulty::Difficulty1;
}

// Codes other than 1 and 3 pay Coins.
RankRewardType RewardFromServerCode(std::int64_t code) {
  if (code == 1) return RankRewardType::Multipliers;
  if (code == 3) return RankRewardType::Gems;
  return RankRewardType::Coins;
}

ObjectiveCategory CategoryFromServerConditionType(int code) {
  static constexpr std::pair<int, ObjectiveCategory> kCodes[] = {{1, ObjectiveCategory::Distance},
                                                                 {2, ObjectiveCategory::Coin},
                                                                 {3, ObjectiveCategory::Collection},
                                                                 {4, ObjectiveCategory::Score}};
  for (const auto& [value, category] : kCodes) {
    if (value == code) return category;
  }
  return ObjectiveCategory::Coin;
}

// Server region codes to our environment set identifiers.
int EnvironmentFromServerRegion(int code) {
  // Codes 1, 3 and 4 do not follow the "code minus one" rule used for unlisted codes, so the table
  // is searched first. Code 4 gives 2, while an unlisted 5 gives 4.
  static constexpr std::pair<int, int> kCodes[] = {{1, -1}, {2, 1}, {3, 3}, {4, 2}};
  for (const auto& [value, env] : kCodes) {
    if (value == code) return env;
  }
  return code - 1;
}

// An absent date is silent and an unreadable one is logged; both return none, so the caller's
// field keeps its default.
std::optional<CalendarTime> ReadDate(const Json& map, std::string_view key) {
  const Json* value = JSONTools::Member(map, key);
  if (value == nullptr) return std::nullopt;
  const auto text = ReadText(value);
  const auto date = text ? CalendarTime::Parse(*text) : std::nullopt;
  if (!date) KX::WARN("Objective member '{0}' is not a date; keeping the default", key);
  return date;
}

// A missing text is written as JSON null, which keeps it distinct from an empty one.
Json TextOrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

ObjectiveProtoData::ObjectiveProtoData(int id) : _canEarnMoreThanOnce(true), _id(id) {}

ObjectiveProtoData::ObjectiveProtoData(const Json& map) {
  _title = ReadFirstText(map, {"Title", "challengeTitle"}, "Empty");
  // Without an internal title of its own, the record takes the shown title, and "Empty" when there
  // is no title at all.
  _internalTitle = ReadFirstText(map, {"InternalTitle", "Title", "challengeTitle"}, "Empty");
  _iconNameEarned = ReadText(JSONTools::Member(map, "IconName"));
  _iconNamePreEarned = ReadText(JSONTools::Member(map, "IconNamePre"));
  _descriptionEarned = ReadText(JSONTools::Member(map, "Description"));
  _descriptionPreEarned = ReadFirstText(map, {"DescriptionPre", "challengeBody"}, std::nullopt);
  if (const auto points = ReadJsonInteger(map, "Points")) _pointValue = AbsoluteLow32(*points);
  if (const auto env = ReadJsonInteger(map, "EnvironmentID")) _environmentID = static_cast<int>(*env);
  if (const auto hidden = ReadJsonBool(map, "Hidden")) _hidden = *hidden;
  if (const auto more = ReadJsonBool(map, "CanEarnMoreThanOnce")) _canEarnMoreThanOnce = *more;
  // The local id wins over the server's; with neither, the id keeps its default.
  if (const Json* id = JSONTools::Member(map, "PID")) {
    _id = JSONTools::ReadInt(id);
  } else if (const Json* serverId = JSONTools::Member(map, "challengeIndex")) {
    _id = JSONTools::ReadInt(serverId);
  }
  if (const auto text = ReadText(JSONTools::Member(map, "Category"))) {
    // An unknown category name becomes Coin, while an absent or non-text member leaves the
    // default.
    _category = ParseEnumName<ObjectiveCategory>(*text).value_or(ObjectiveCategory::Coin);
  }

  if (const Json* conditions = JSONTools::Member(map, "conditions"); conditions != nullptr && conditions->is_array()) {
    for (const Json& condition : *conditions) _conditionList.emplace_back(condition);
    // The server puts the statistic and the region in the condition, so the first one decides the
    // objective's category and environment, replacing the values read above. Conditions written by
    // Dict contain neither "conditionType" nor "region", so a stored record keeps its own
    // "Category" and "EnvironmentID".
    if (!conditions->empty()) {
      const Json& first = conditions->front();
      if (const Json* type = JSONTools::Member(first, "conditionType")) {
        _category = CategoryFromServerConditionType(JSONTools::ReadInt(type));
      }
      if (const Json* region = JSONTools::Member(first, "region")) {
        _environmentID = EnvironmentFromServerRegion(JSONTools::ReadInt(region));
      }
    }
  }

  // Once "Difficulty" is present the server's "diff" is ignored, even if the name is unknown or
  // not a text; both cases give Difficulty1.
  if (JSONTools::Member(map, "Difficulty") != nullptr) {
    const auto text = ReadText(JSONTools::Member(map, "Difficulty"));
    _difficulty = text ? ParseEnumName<ObjectiveDifficulty>(*text).value_or(ObjectiveDifficulty::Difficulty1)
                       : ObjectiveDifficulty::Difficulty1;
  } else {
    _difficulty = DifficultyFromServerCode(JSONTools::ReadInt(map, "diff"));
  }

  if (const Json* reward = JSONTools::Member(map, "rewardType")) {
    // One member name serves both forms: an integer is a server code, so 3 means Gems, and a text
    // is the enum name that Dict writes. Other kinds of value leave the default.
    if (reward->is_number_integer()) {
      _rewardType = RewardFromServerCode(JSONTools::ReadInt(reward));
    } else if (const auto text = ReadText(reward)) {
      _rewardType = ParseEnumName<RankRewardType>(*text).value_or(RankRewardType::Coins);
    }
  }

  // Written members read back, so a record survives its own stored form: the daily activity's
  // reward and end date, and a challenge's team flag and validity window.
  if (const auto value = ReadJsonInteger(map, "rewardValue")) _rewardValue = static_cast<int>(*value);
  if (const auto guild = ReadJsonBool(map, "guildChallenge")) _guildChallenge = *guild;
  if (const auto end = ReadDate(map, "endDate")) _endDate = *end;
  if (const auto start = ReadDate(map, "startDate")) _startDate = *start;
}

// Members added here appear in both the local and the web form, and need a matching read in the
// constructor to survive a reload.
Json ObjectiveProtoData::Dict(bool web, bool serializeNeighborProgress) const {
  Json conditions = Json::array();
  for (const auto& condition : _conditionList) {
    conditions.push_back(web ? condition.ToWebCondDict(serializeNeighborProgress) : condition.ToDict());
  }
  Json dict = Json::object();
  dict["Title"] = TextOrNull(_title);
  dict["InternalTitle"] = TextOrNull(_internalTitle);
  dict["IconNamePre"] = TextOrNull(_iconNamePreEarned);
  dict["IconName"] = TextOrNull(_iconNameEarned);
  dict["DescriptionPre"] = TextOrNull(_descriptionPreEarned);
  dict["Description"] = TextOrNull(_descriptionEarned);
  dict["Points"] = _pointValue;
  dict["Hidden"] = _hidden;
  dict["CanEarnMoreThanOnce"] = _canEarnMoreThanOnce;
  dict["EnvironmentID"] = _environmentID;
  dict["conditions"] = std::move(conditions);
  dict["Category"] = std::string(EnumName(_category));
  dict["Difficulty"] = std::string(EnumName(_difficulty));
  dict["rewardType"] = std::string(EnumName(_rewardType));
  dict["rewardValue"] = _rewardValue;
  dict["guildChallenge"] = _guildChallenge;
  // Written in the fixed text that ReadDate parses. A zero date becomes "01/01/0001 00:00:00" and
  // reads back as zero.
  dict["endDate"] = _endDate.ToText();
  dict["startDate"] = _startDate.ToText();
  dict["PID"] = _id;
  return dict;
}

Json ObjectiveProtoData::ToDict(bool serializeNeighborProgress) const {
  // The local form has no team progress; the flag only matters for the web form.
  return Dict(false, serializeNeighborProgress);
}

// Gives the local form as text, so the conditions carry no team progress whatever the flag says.
std::string ObjectiveProtoData::ToJson(bool serializeNeighborProgress) const {
  return engine::WriteJson(ToDict(serializeNeighborProgress));
}

// Each condition gains its index here, and its team progress only when the flag is set.
Json ObjectiveProtoData::ToWebObjectiveDict(bool serializeNeighborProgress) const {
  return Dict(true, serializeNeighborProgress);
}
