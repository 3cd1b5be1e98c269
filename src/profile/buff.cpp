/*
 * Turns a buff into a JSON record and back under the same keys. Reading starts from the member
 * defaults and replaces them field by field, so an absent cost, id or use count keeps its default.
 * The two enums are stored as names, and a name that is absent or unknown reads as Powerup or
 * Percent.
 */
#include "profile/buff.h"

#include <array>
#include <utility>

#include "common/json_tools.h"

namespace {

constexpr std::array<std::pair<BuffType, std::string_view>, 3> kBuffTypeNames{{
    {BuffType::Powerup, "Powerup"},
    {BuffType::Artifact, "Artifact"},
    {BuffType::Total, "Total"},
}};

std::string_view BuffTypeName(BuffType type) {
  for (const auto& [value, name] : kBuffTypeNames) {
    if (value == type) return name;
  }
  // Reached only by a value outside the table; it matches the fallback used when reading.
  return "Powerup";
}

BuffType BuffTypeFromJson(const engine::Json* value) {
  if (value != nullptr && value->is_string()) {
    for (const auto& [type, name] : kBuffTypeNames) {
      if (name == value->get_ref<const std::string&>()) return type;
    }
  }
  return BuffType::Powerup;
}

StatValueType StatValueTypeFromJson(const engine::Json* value) {
  if (value != nullptr && value->is_string()) {
    if (auto type = StatValueTypeFromName(value->get_ref<const std::string&>())) return *type;
  }
  return StatValueType::Percent;
}

}  // namespace

Buff::Buff(const engine::Json& dict) {
  // A version below 1 rejects the whole record, leaving a default buff with cost 120, item -1 and
  // 10 uses.
  if (JSONTools::ReadInt(dict, "v") < 1) return;
  if (const auto* c = JSONTools::Member(dict, "c")) cost = JSONTools::ReadInt(c);
  if (const auto* id = JSONTools::Member(dict, "id")) itemID = JSONTools::ReadInt(id);
  if (const auto* u = JSONTools::Member(dict, "u")) usesLeft = JSONTools::ReadInt(u);
  buffType = BuffTypeFromJson(JSONTools::Member(dict, "t"));
  statValueType = StatValueTypeFromJson(JSONTools::Member(dict, "StatValueType"));
  const auto* value = JSONTools::Member(dict, "StatValue");
  // Unlike the fields above, a missing value does not keep its member default of 1.0 but becomes
  // 0.0.
  statValue = value == nullptr ? 0.0 : JSONTools::ReadDouble(value);
}

engine::Json Buff::ToDict() const {
  engine::Json dict = engine::Json::object();
  dict["v"] = Version;
  dict["c"] = cost;
  dict["id"] = itemID;
  dict["u"] = usesLeft;
  dict["t"] = std::string(BuffTypeName(buffType));
  dict["StatValueType"] = std::string(StatValueTypeName(statValueType));
  dict["StatValue"] = statValue;
  return dict;
}

std::string Buff::ToJson() const { return engine::WriteJson(ToDict()); }
