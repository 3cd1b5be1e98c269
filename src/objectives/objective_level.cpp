/*
 * Reads one rank level from JSON and writes it back under the same members, with its numbers as
 * decimal texts. Reading does not fail as a whole: a member that is absent or unusable leaves the
 * field at its default, and most unusable ones are logged.
 */
#include "objectives/objective_level.h"

#include <charconv>

#include "common/json_tools.h"
#include "common/kx.h"

namespace {

using engine::Json;

// The index is the difficulty number, so position 0 is a null that must not be used as a key; both
// loops over this table start at 1.
constexpr const char* kDifficultyKeys[] = {nullptr,       "Difficulty1", "Difficulty2", "Difficulty3",
                                           "Difficulty4", "Difficulty5", "Difficulty6", "Difficulty7"};

// Level numbers are authored as decimal texts; plain integers are accepted too.
void ReadDecimal(const Json& map, std::string_view key, int& out) {
  const Json* value = JSONTools::Member(map, key);
  if (value == nullptr) return;
  if (value->is_number_integer()) {
    out = JSONTools::ReadInt(value);
    return;
  }
  if (value->is_string()) {
    const auto& text = value->get_ref<const std::string&>();
    int parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The text must be a number to its last character: "12" sets 12, while "12 " or an empty text
    // falls through to the warning.
    if (ec == std::errc{} && end == text.data() + text.size()) {
      out = parsed;
      return;
    }
  }
  KX::WARN("Objective level member '{0}' is not a number; keeping {1}", key, out);
}

}  // namespace

ObjectiveLevel::ObjectiveLevel(const Json& map) {
  ReadDecimal(map, "ObjectivesRequired", ObjectivesRequired);
  for (std::size_t d = 1; d < difficulties.size(); ++d) ReadDecimal(map, kDifficultyKeys[d], difficulties[d]);
  // Read before the reward type, whose warning names the level by this ID.
  ReadDecimal(map, "ID", ID);
  if (const Json* type = JSONTools::Member(map, "RewardType"); type != nullptr && type->is_string()) {
    if (const auto parsed = ParseEnumName<RankRewardType>(type->get_ref<const std::string&>())) {
      rewardType = *parsed;
    } else {
      KX::WARN("Objective level {0} names an unknown reward type", ID);
    }
  }
  ReadDecimal(map, "RewardValue", rewardValue);
  if (const Json* icon = JSONTools::Member(map, "Icon"); icon != nullptr && icon->is_string()) {
    iconImage = icon->get<std::string>();
  }
}

Json ObjectiveLevel::ToDict() const {
  Json dict = Json::object();
  dict["ObjectivesRequired"] = engine::ToText(ObjectivesRequired);
  for (std::size_t d = 1; d < difficulties.size(); ++d) dict[kDifficultyKeys[d]] = engine::ToText(difficulties[d]);
  dict["ID"] = engine::ToText(ID);
  dict["RewardType"] = std::string(EnumName(rewardType));
  dict["RewardValue"] = engine::ToText(rewardValue);
  dict["Icon"] = iconImage;
  return dict;
}
