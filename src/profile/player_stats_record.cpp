// The saved form of a player: one table of {key, writer, reader}, in written order.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "common/json_tools.h"
#include "common/kx.h"
#include "profile/app_version.h"
#include "profile/player_stats.h"
#include "common/safe_math.h"

namespace {

using engine::Json;

// Pairs a saved key with the functions that write and read it. They are plain function pointers,
// so a lambda used here must not capture; the field helpers below take the member as a template
// argument for that reason.
struct PlayerField {
  std::string_view key;
  void (*write)(const PlayerStats& player, Json& dict, std::string_view key);
  // Called only when the member is present.
  void (*read)(PlayerStats& player, const Json& value);
};

// Builds the entry for an int member. The member pointer is a compile-time argument, which lets
// both lambdas stay captureless and convert to the pointers in PlayerField.
template <auto Member>
constexpr PlayerField IntField(std::string_view key) {
  return {key, [](const PlayerStats& p, Json& d, std::string_view k) { d[std::string(k)] = p.*Member; },
          [](PlayerStats& p, const Json& v) { p.*Member = JSONTools::ReadInt(&v); }};
}

template <auto Member>
constexpr PlayerField BoolField(std::string_view key) {
  return {key, [](const PlayerStats& p, Json& d, std::string_view k) { d[std::string(k)] = p.*Member; },
          [](PlayerStats& p, const Json& v) {
            // A number or text in place of a flag leaves the member at its current value, so a
            // saved 1 does not count as true.
            if (v.is_boolean()) {
              p.*Member = v.get<bool>();
            } else {
              KX::WARN("player record: a flag that is not a boolean was ignored");
            }
          }};
}

// Shared by the id lists and the slot lists. Order and length are written as they stand, because a
// slot list is read back by position.
void WriteIntList(const std::vector<int>& list, Json& dict, std::string_view key) {
  Json array = Json::array();
  for (int value : list) array.push_back(value);
  dict[std::string(key)] = std::move(array);
}

// Saved id lists hold each id once, in first-seen order after the ids that always lead.
std::vector<int> ReadIdList(const Json& array, std::vector<int> leading) {
  for (const auto& element : array) {
    const int id = JSONTools::ReadInt(&element);
    // The linear search keeps the saved order, which a set would lose. With leading {0}, a saved
    // [4, 0, 4, 2] gives {0, 4, 2}.
    if (std::find(leading.begin(), leading.end(), id) == leading.end()) leading.push_back(id);
  }
  return leading;
}

// Fixed-size inventories take the saved values slot by slot; extra saved slots are dropped.
void ReadSlots(std::vector<int>& slots, const Json& array) {
  // The vector must have its final size before this runs, since reading never grows it. With 4
  // slots and 2 saved values, slots 2 and 3 keep what they held; with 6 saved values, the last two
  // are not read.
  const std::size_t count = std::min(slots.size(), array.size());
  for (std::size_t i = 0; i < count; ++i) slots[i] = JSONTools::ReadInt(&array[i]);
}

template <auto Member>
constexpr PlayerField IdListField(std::string_view key) {
  return {key, [](const PlayerStats& p, Json& d, std::string_view k) { WriteIntList(p.*Member, d, k); },
          [](PlayerStats& p, const Json& v) {
            // The saved list replaces the member instead of being merged with it, so an empty
            // array empties it. A value that is not an array leaves the member alone.
            if (v.is_array()) p.*Member = ReadIdList(v, {});
          }};
}

template <auto Member>
constexpr PlayerField SlotListField(std::string_view key) {
  return {key, [](const PlayerStats& p, Json& d, std::string_view k) { WriteIntList(p.*Member, d, k); },
          [](PlayerStats& p, const Json& v) {
            // Unlike an id list, repeated values are kept here, because the position carries the
            // meaning.
            if (v.is_array()) ReadSlots(p.*Member, v);
          }};
}

// An id list in which the id Leading is present and first after reading, whatever the save holds.
// Writing adds nothing; only the reader enforces it.
template <auto Member, int Leading>
constexpr PlayerField LeadingIdListField(std::string_view key) {
  return {key, [](const PlayerStats& p, Json& d, std::string_view k) { WriteIntList(p.*Member, d, k); },
          [](PlayerStats& p, const Json& v) {
            if (v.is_array()) p.*Member = ReadIdList(v, {Leading});
          }};
}

// Turns an object member name back into the integer id it was written from. Nothing is returned
// for text that is not a number or does not fit an int.
std::optional<int> ParseDecimalKey(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both checks are needed: from_chars accepts the leading digits of "12x" and reports success,
  // and only the end position shows that the x was left over.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Doubles from a file may be beyond what a float holds; converting those is undefined.
float ToStoredFloat(double value) {
  // NaN has to be caught before the clamp, because its comparisons are all false and it would pass
  // through unchanged.
  if (std::isnan(value)) return 0.0f;
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(SafeMath::SafeClamp(value, -kMax, kMax));
}

// JSON member names are text, so ids are written in decimal; ParseDecimalKey reverses this on
// load.
void WriteLegendaryProgress(const PlayerStats& p, Json& d, std::string_view k) {
  Json object = Json::object();
  for (const auto& [id, progress] : p.legendaryProgress) object[std::to_string(id)] = progress;
  d[std::string(k)] = std::move(object);
}

void ReadLegendaryProgress(PlayerStats& p, const Json& v) {
  if (!v.is_object()) return;
  // The saved table replaces the current one, so ids absent from the save do not linger.
  p.legendaryProgress.clear();
  for (const auto& [name, value] : v.items()) {
    const auto id = ParseDecimalKey(name);
    if (!id) {
      KX::WARN("player record: legendary progress key \"{0}\" is not a number, skipped", name);
      continue;
    }
    // Assigning through the index lets a later name win when two give the same id, as "7" and "07"
    // do.
    p.legendaryProgress[*id] = SafeMath::TruncateToInt(JSONTools::ReadDouble(&value));
  }
}

void WriteLifetimeStats(const PlayerStats& p, Json& d, std::string_view k) {
  Json outer = Json::object();
  for (const auto& [environment, values] : p.lifetimeStats) {
    Json inner = Json::object();
    for (int i = 0; i < kLifetimeStatCount; ++i) {
      // An entry shorter than the stat count is padded with zeros, so each environment is written
      // with the full set of stat names.
      const float value = static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : 0.0f;
      // Stats are floats in memory but whole numbers in the save, so a fraction does not survive
      // saving and loading.
      inner[std::string(LifetimeStatName(i))] = SafeMath::TruncateToInt(value);
    }
    outer[std::to_string(environment)] = std::move(inner);
  }
  d[std::string(k)] = std::move(outer);
}

void ReadLifetimeStats(PlayerStats& p, const Json& v) {
  if (!v.is_object()) return;
  for (const auto& [name, stats] : v.items()) {
    const auto environment = ParseDecimalKey(name);
    if (!environment) {
      KX::WARN("player record: lifetime environment \"{0}\" is not a number, skipped", name);
      continue;
    }
    // Fetched before the value is checked, so an environment whose saved value is not an object
    // still gets its zeroed entry.
    std::vector<float>& values = p.LifetimeStatsFor(*environment);
    if (!stats.is_object()) continue;
    for (const auto& [statName, value] : stats.items()) {
      const auto index = LifetimeStatIndexFromName(statName);
      // Stats are matched by name, not position, so a name that is not known is passed over
      // without disturbing the others.
      if (!index) continue;
      values[static_cast<std::size_t>(*index)] = ToStoredFloat(JSONTools::ReadDouble(&value));
    }
  }
}

void WriteBuffs(const PlayerStats& p, Json& d, std::string_view k) {
  Json array = Json::array();
  for (const Buff& buff : p.buffs) array.push_back(buff.ToDict());
  d[std::string(k)] = std::move(array);
}

void ReadBuffs(PlayerStats& p, const Json& v) {
  if (!v.is_array()) return;
  for (const auto& element : v) {
    if (!element.is_object()) {
      KX::WARN("player record: a buff that is not an object was skipped");
      continue;
    }
    p.buffs.emplace_back(element);
  }
}

void WriteActiveObjectives(const PlayerStats& p, Json& d, std::string_view k) {
  Json array = Json::array();
  // An empty slot is written as null instead of being left out, so the objectives after it keep
  // their slot numbers when read back.
  for (const auto& slot : p.objectivesActive) array.push_back(slot ? slot->ToDict() : Json(nullptr));
  d[std::string(k)] = std::move(array);
}

// Rebuilds the slots from the saved array. For example, [null, {objective}] gives an empty slot 0
// and puts the objective in slot 1.
void ReadActiveObjectives(PlayerStats& p, const Json& v) {
  if (!v.is_array()) return;
  p.objectivesActive.clear();
  for (const auto& element : v) {
    if (element.is_null()) {
      p.objectivesActive.emplace_back();
    } else if (element.is_object()) {
      std::shared_ptr<ProfileObjective> objective;
      // The objectives hook has to be registered before a record is read. Without it each saved
      // objective becomes an empty slot, and the next save would write null in its place.
      if (ProfileHooks::objectives != nullptr) objective = ProfileHooks::objectives->ReadActiveObjective(element);
      // Ids below 1 do not name a usable objective; the slot is kept but emptied.
      if (objective && objective->Id() < 1) objective.reset();
      p.objectivesActive.push_back(std::move(objective));
    }
  }
}

// Written from the environment set in force when there is one; the field itself is read back.
void WriteSavedEnvSet(const PlayerStats& p, Json& d, std::string_view k) {
  std::optional<int> inForce;
  if (ProfileHooks::run != nullptr) inForce = ProfileHooks::run->EnvironmentSetInForce();
  // With savedEnvSet at 4 and set 2 in force, 2 is written while the field stays 4. Without a run
  // hook, or when the hook has no answer, the field's own value is written.
  d[std::string(k)] = inForce.value_or(p.savedEnvSet);
}

// The save records the version that wrote it, not the one it was read with.
template <int Component>
void WriteVersionComponent(const PlayerStats&, Json& d, std::string_view k) {
  d[std::string(k)] = AppVersion::Component(ProfileHooks::VersionString(), Component);
}

void WriteRecordVersion(const PlayerStats&, Json& d, std::string_view k) { d[std::string(k)] = PlayerStats::Version; }
// The version needs no reader of its own, because ReadRecord checks it before it walks the table.
void ReadNothing(PlayerStats&, const Json&) {}

// One entry serves both saving and loading, so a new saved member needs only a line here. Changing
// a key makes existing saves lose that value, since the lookup finds nothing and the default
// stays. Some keys differ from their members: "objectives" fills objectivesEarned. Members without
// an entry, such as objNeeded and numberChanceTokensThisRun, are not saved. The entries that pair
// their own writer with an IntField reader discard the key passed to that helper.
const std::array kPlayerFields{
    PlayerField{"v", WriteRecordVersion, ReadNothing},
    IntField<&PlayerStats::playerId>("pid"),
    IntField<&PlayerStats::bestScore>("bestScore"),
    IntField<&PlayerStats::bestCoinScore>("bestCoinScore"),
    IntField<&PlayerStats::bestSpecialCurrencyScore>("bestSpecialCurrencyScore"),
    IntField<&PlayerStats::bestDistanceScore>("bestDistanceScore"),
    IntField<&PlayerStats::lifetimePlays>("lifetimePlays"),
    IntField<&PlayerStats::lifetimeCoins>("lifetimeCoins"),
    IntField<&PlayerStats::lifetimeSpecialCurrency>("lifetimeSpecialCurrency"),
    IntField<&PlayerStats::lifetimeDistance>("lifetimeDistance"),
    IntField<&PlayerStats::coinCount>("coinCount"),
    IntField<&PlayerStats::specialCurrencyCount>("specialCurrencyCount"),
    IntField<&PlayerStats::activePlayerCharacter>("activePlayerCharacter"),
    BoolField<&PlayerStats::gameCenterNeedsUpdate>("gameCenterNeedsUpdate"),
    BoolField<&PlayerStats::facebookLoginCoinsAwarded>("facebookLoginCoinsAwarded"),
    IntField<&PlayerStats::abilitiesUsed>("abilitiesUsed"),
    SlotListField<&PlayerStats::artifactLevels>("artifactLevels"),
    IdListField<&PlayerStats::artifactsGemmed>("artifactsGemmed"),
    IdListField<&PlayerStats::artifactsDiscovered>("artifactsDiscovered"),
    IdListField<&PlayerStats::objectivesEarned>("objectives"),
    IdListField<&PlayerStats::legendaryObjectivesEarned>("legendaryObjectives"),
    IdListField<&PlayerStats::objectivesUnclaimed>("objectivesUnclaimed"),
    IdListField<&PlayerStats::environmentsVisited>("environmentsVisited"),
    LeadingIdListField<&PlayerStats::powersPurchased, 1>("powersPurchased"),
    LeadingIdListField<&PlayerStats::powersGemmed, 0>("powersGemmed"),
    SlotListField<&PlayerStats::consumablesPurchasedQuantity>("consumablesPurchasedQuantity"),
    IntField<&PlayerStats::randomSeed>("randomSeed"),
    IntField<&PlayerStats::numberResurectsUsed>("numberResurectsUsed"),
    IntField<&PlayerStats::numberChanceTokens>("numberChanceTokens"),
    PlayerField{"legendaryProgressData", WriteLegendaryProgress, ReadLegendaryProgress},
    IntField<&PlayerStats::previousScoreRank>("previousScoreRank"),
    IntField<&PlayerStats::previousDistanceRank>("previousDistanceRank"),
    PlayerField{"savedEnvSet", WriteSavedEnvSet, IntField<&PlayerStats::savedEnvSet>("").read},
    PlayerField{"majorVersion", WriteVersionComponent<0>, IntField<&PlayerStats::majorVersion>("").read},
    PlayerField{"minorVersion", WriteVersionComponent<1>, IntField<&PlayerStats::minorVersion>("").read},
    PlayerField{"revisionVersion", WriteVersionComponent<2>, IntField<&PlayerStats::revisionVersion>("").read},
    PlayerField{"LifetimeStats", WriteLifetimeStats, ReadLifetimeStats},
    PlayerField{"Buffs", WriteBuffs, ReadBuffs},
    PlayerField{"objectivesActiveData", WriteActiveObjectives, ReadActiveObjectives},
};

}  // namespace

// Values come from the player except the version components and, during a run, the environment
// set, which are asked from the hooks at the time of saving.
engine::Json PlayerStats::ToDict() const {
  Json dict = Json::object();
  for (const PlayerField& field : kPlayerFields) field.write(*this, dict, field.key);
  return dict;
}

void PlayerStats::ReadRecord(const engine::Json& dict) {
  if (!dict.is_object()) {
    KX::WARN("player record is not an object; the player keeps its defaults");
    return;
  }
  // This check comes before any field is touched, so a rejected record leaves the player exactly
  // as it was.
  if (JSONTools::ReadInt(dict, "v") < 1) return;
  for (const PlayerField& field : kPlayerFields) {
    // A missing member is skipped, which is how a save written before a field existed loads with
    // that field's default.
    if (const Json* value = JSONTools::Member(dict, field.key)) field.read(*this, *value);
  }
}
