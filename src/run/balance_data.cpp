/*
 * Reads JSON difficulty tables into lists of states and hands out references to cached copies. A
 * lookup runs from Current through GetDataForEnvSet to Load and FromJson, and ends at Main when
 * the set has no readable table. The static caches own the tables, so a reference stays good until
 * ClearCache. StateIndexFor then picks the state for a distance and relies on the ascending order
 * of the list.
 */
#include "run/balance_data.h"

#include "common/json_tools.h"
#include "common/kx.h"
#include "engine/resources.h"

std::unique_ptr<BalanceData> BalanceData::_main;
// Owns nothing: it points at _main or at an entry of _bySetCode, so it must be reset whenever
// those are freed.
const BalanceData* BalanceData::_current = nullptr;
std::string BalanceData::_currentCode;
// The transparent comparison lets a string_view be looked up without building a string. The tables
// sit behind pointers, so their addresses hold as the map grows.
std::map<std::string, std::unique_ptr<BalanceData>, std::less<>> BalanceData::_bySetCode;

namespace {

constexpr const char* kMainResource = "QixGameData/BalanceData";
constexpr const char* kSetResourcePrefix = "QixGameData/BalanceData_";

// The fallback covers an absent key only; a value that is present goes through ReadDouble whatever
// its JSON type.
float ReadFloat(const engine::Json& object, std::string_view key, float fallback) {
  const engine::Json* value = JSONTools::Member(object, key);
  if (value == nullptr) return fallback;
  return static_cast<float>(JSONTools::ReadDouble(value));
}

// Numbers count as switches too: 0 is false and 1 is true. A string or other type gives the
// fallback, just as an absent key does.
bool ReadBool(const engine::Json& object, std::string_view key, bool fallback) {
  const engine::Json* value = JSONTools::Member(object, key);
  if (value == nullptr) return fallback;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) return JSONTools::ReadDouble(value) != 0.0;
  return fallback;
}

std::vector<std::string> ReadStrings(const engine::Json& object, std::string_view key) {
  std::vector<std::string> out;
  const engine::Json* list = JSONTools::Member(object, key);
  if (list == nullptr || !list->is_array()) return out;
  for (const auto& item : *list) {
    if (item.is_string()) out.push_back(item.get<std::string>());
  }
  return out;
}

BalanceParameter ReadParameter(const engine::Json& object) {
  BalanceParameter p;
  const engine::Json* id = JSONTools::Member(object, "Identifier");
  if (id != nullptr && id->is_string()) p.Identifier = id->get<std::string>();
  p.Value = ReadFloat(object, "Value", 0.0f);
  p.IsBool = ReadBool(object, "IsBool", false);
  // Read after Value and IsBool because its default derives from them: IsBool true with Value 1
  // and no BoolValue gives true, while a plain number gives false.
  p.BoolValue = ReadBool(object, "BoolValue", p.IsBool && p.Value != 0.0f);
  p.IsEnabled = ReadBool(object, "IsEnabled", true);
  return p;
}

// Gives nothing for an entry that is not an object, so the caller can skip it and go on. The
// source and index serve the log messages alone.
std::optional<BalanceState> ReadState(const engine::Json& object, std::string_view source, std::size_t index) {
  if (!object.is_object()) {
    KX::WARN("balance table {0}: state {1} is not an object, skipped", source, index);
    return std::nullopt;
  }
  BalanceState state;
  state.Distance = ReadFloat(object, "Distance", 0.0f);
  state.Commands = ReadStrings(object, "Commands");
  state.StateParamKeys = ReadStrings(object, "StateParamKeys");
  const engine::Json* values = JSONTools::Member(object, "StateParamValues");
  if (values != nullptr && values->is_array()) {
    for (const auto& item : *values) {
      if (item.is_object()) state.StateParamValues.push_back(ReadParameter(item));
    }
  }
  if (state.StateParamKeys.size() != state.StateParamValues.size()) {
    KX::WARN("balance table {0}: state {1} has {2} keys and {3} values; the extra ones are ignored", source, index,
             state.StateParamKeys.size(), state.StateParamValues.size());
    // Cuts both lists to the shorter length, so an index into one is valid in the other: 15 keys
    // with 14 values leave 14 pairs.
    const std::size_t n = std::min(state.StateParamKeys.size(), state.StateParamValues.size());
    state.StateParamKeys.resize(n);
    state.StateParamValues.resize(n);
  }
  return state;
}

}  // namespace

// A missing BalanceInfo list fails the whole table, while a bad state costs only itself.
std::optional<BalanceData> BalanceData::FromJson(const engine::Json& json, std::string_view source) {
  const engine::Json* states = JSONTools::Member(json, "BalanceInfo");
  if (states == nullptr || !states->is_array()) {
    KX::ERROR("balance table {0} has no BalanceInfo list", source);
    return std::nullopt;
  }
  BalanceData data;
  for (std::size_t i = 0; i < states->size(); ++i) {
    if (auto state = ReadState((*states)[i], source, i)) {
      // Compares with the last state accepted, not the last one authored, since skipped entries
      // never reach the list. A state out of order is reported but keeps its place.
      if (!data.BalanceInfo.empty() && state->Distance < data.BalanceInfo.back().Distance) {
        KX::WARN("balance table {0}: state {1} lies below its predecessor's distance", source, i);
      }
      data.BalanceInfo.push_back(std::move(*state));
    }
  }
  // The prototype is optional; without it the member keeps its default. The 0 is only the index
  // shown in warnings.
  if (const engine::Json* proto = JSONTools::Member(json, "BalanceSheetPrototype")) {
    if (auto state = ReadState(*proto, source, 0)) data.BalanceSheetPrototype = std::move(*state);
  }
  return data;
}

// A missing resource returns nothing without a log entry, because for a set's table that is an
// ordinary case; Main adds its own warning. Text that fails to parse is logged here.
std::optional<BalanceData> BalanceData::Load(std::string_view resourcePath) {
  const auto text = engine::Resources::Shared().LoadText(resourcePath);
  if (!text) return std::nullopt;
  std::string error;
  const auto json = engine::ParseJson(*text, {}, &error);
  if (!json) {
    KX::ERROR("balance table {0} is not valid JSON: {1}", resourcePath, error);
    return std::nullopt;
  }
  return FromJson(*json, resourcePath);
}

const BalanceData& BalanceData::Main() {
  if (!_main) {
    auto loaded = Load(kMainResource);
    if (!loaded) KX::WARN("no main balance table; the builder's own tuning applies throughout");
    // A failed load is cached as an empty table, so the warning comes once and StateIndexFor
    // answers -1 from then on.
    _main = std::make_unique<BalanceData>(loaded ? std::move(*loaded) : BalanceData{});
  }
  return *_main;
}

const BalanceData& BalanceData::GetDataForEnvSet(std::string_view code) {
  auto found = _bySetCode.find(code);
  if (found == _bySetCode.end()) {
    auto loaded = Load(std::string(kSetResourcePrefix) + std::string(code));
    // A table not found is not remembered: a downloaded set's table arrives with its bundle.
    if (!loaded) return Main();
    found = _bySetCode.emplace(std::string(code), std::make_unique<BalanceData>(std::move(*loaded))).first;
  }
  return *found->second;
}

const BalanceData& BalanceData::Current(std::string_view currentSetCode) {
  // The null test is needed because _currentCode starts out empty and would match an empty code
  // before any table was chosen. The chosen table, fallback included, is held until the code
  // changes or ClearCache runs.
  if (_current != nullptr && currentSetCode == _currentCode) return *_current;
  _currentCode = std::string(currentSetCode);
  _current = &GetDataForEnvSet(currentSetCode);
  return *_current;
}

// Frees the tables themselves, so references obtained earlier dangle and must be fetched again.
void BalanceData::ClearCache() {
  _main.reset();
  _current = nullptr;
  _currentCode.clear();
  _bySetCode.clear();
}

// With states at 0, 500 and 1200, a distance of 700 gives 1, exactly 1200 gives 2, and -5 still
// gives 0.
int BalanceData::StateIndexFor(float difficultyDistance) const {
  const int n = static_cast<int>(BalanceInfo.size());
  if (n < 2) return -1;
  int i = 0;
  while (i + 1 < n && BalanceInfo[static_cast<std::size_t>(i + 1)].Distance <= difficultyDistance) ++i;
  return i;
}
