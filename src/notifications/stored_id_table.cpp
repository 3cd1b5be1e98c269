/*
 * Converts between a map of 64-bit ids and its JSON text, with Load and Store wrapping Parse and
 * Write around the settings access.
 */
#include "notifications/stored_id_table.h"

#include <charconv>

#include "engine/json.h"
#include "engine/player_prefs.h"

namespace {

// The whole text must be one decimal number: "12" gives 12, while "12x", "+5" and an empty text
// are refused.
bool ParseId(const std::string& text, std::int64_t& id) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, id);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

StoredIdTable::Map StoredIdTable::Parse(std::string_view text) {
  Map table;
  const std::optional<engine::Json> root = engine::ParseJson(text);
  if (!root || !root->is_object()) return table;
  const auto dict = root->find("dict");
  if (dict == root->end() || !dict->is_object()) return table;
  for (const auto& [key, value] : dict->items()) {
    std::int64_t id = 0;
    if (!ParseId(key, id) || !value.is_number_integer()) continue;
    // Keys that differ as text but parse alike, such as "7" and "07", share one entry, and the one
    // visited later wins.
    table[id] = value.get<std::int64_t>();
  }
  return table;
}

std::string StoredIdTable::Write(const Map& table) {
  engine::Json dict = engine::Json::object();
  for (const auto& [id, value] : table) dict[std::to_string(id)] = value;
  engine::Json root = engine::Json::object();
  root["dict"] = std::move(dict);
  return engine::WriteJson(root);
}

StoredIdTable::Map StoredIdTable::Load(std::string_view key) { return Parse(engine::PlayerPrefs::GetString(key, "{}")); }

void StoredIdTable::Store(std::string_view key, const Map& table) { engine::PlayerPrefs::SetString(key, Write(table)); }
