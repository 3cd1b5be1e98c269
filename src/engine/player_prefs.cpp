/*
 * Keeps typed settings in one in-memory map and mirrors them to a JSON file in the data folder.
 * Getters and setters reach the map through Loaded(), which reads the file on first use and
 * switches over when the data folder changes. Setters touch only the map and raise its dirty flag;
 * WriteTo turns the map into JSON and lowers the flag once the write has succeeded. Loading
 * tolerates damage: a file that cannot be used is set aside whole, while a single bad entry is
 * skipped and the rest kept.
 */
#include "engine/player_prefs.h"

#include <climits>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/text_format.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using PrefValue = std::variant<int, float, std::string>;
constexpr int kFileVersion = 1;

// The type tag each value carries in the file, in the order of PrefValue's alternatives.
constexpr std::string_view kTags[] = {"int", "float", "string"};

struct PrefsStore {
  // True once Load has run, even if there was no file, so a missing file is not looked for on
  // every access.
  bool loaded = false;
  // Set when `values` holds something the file does not; SaveIfDirty and a folder change rely on
  // it.
  bool dirty = false;
  // The folder the values were read from, which is also where WriteTo puts them.
  fs::path folder;
  // The transparent comparator lets find and contains take a string_view without building a
  // string.
  std::map<std::string, PrefValue, std::less<>> values;
};

PrefsStore& Store() {
  static PrefsStore store;
  return store;
}

fs::path FileIn(const fs::path& folder) { return folder / std::string(PlayerPrefs::kFileName); }

// The first free "prefs.json.unreadable-<n>", so an earlier damaged file is never overwritten.
fs::path UnreadableName(const fs::path& file) {
  for (int n = 1;; ++n) {
    const fs::path candidate = file.string() + ".unreadable-" + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(candidate, ec)) return candidate;
  }
}

// A valid entry is an object with exactly one member, keyed by its type tag, such as {"int":5}. A
// tag that does not fit the JSON type of its value gives nullopt, which Load counts as a bad
// entry.
std::optional<PrefValue> ReadEntry(const Json& entry) {
  if (!entry.is_object() || entry.size() != 1) return std::nullopt;
  const auto member = entry.begin();
  const std::string& tag = member.key();
  const Json& value = member.value();
  // Unsigned numbers go first because is_number_integer is true for them as well:
  // 18446744073709551615 read as a signed 64-bit value would become -1 and pass the range check
  // below.
  if (tag == kTags[0] && value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
    return PrefValue{static_cast<int>(number)};
  }
  if (tag == kTags[0] && value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < INT_MIN || number > INT_MAX) return std::nullopt;
    return PrefValue{static_cast<int>(number)};
  }
  // Whole numbers are accepted too, so {"float":2} reads as 2.0. The finite check looks at the
  // narrowed value: 1e300 is a fine double but does not fit a float, so it is refused.
  if (tag == kTags[1] && value.is_number()) {
    const double number = value.get<double>();
    if (!std::isfinite(static_cast<float>(number))) return std::nullopt;
    return PrefValue{static_cast<float>(number)};
  }
  if (tag == kTags[2] && value.is_string()) return PrefValue{value.get<std::string>()};
  return std::nullopt;
}

// A file that is not a prefs file at all is moved aside whole, so the next start does not
// trip over it again; the player's data stays on disk for a look by hand.
void SetAsideDamaged(const fs::path& file, std::string_view reason) {
  if (const auto aside = Files::KeepAside(file)) {
    LogSink::Write(LogLevel::Error, Format("PlayerPrefs: {0} is damaged ({1}); kept it as {2} and started empty",
                                           file.string(), reason, aside->string()));
    return;
  }
  LogSink::Write(LogLevel::Error, Format("PlayerPrefs: {0} is damaged ({1}); started empty", file.string(), reason));
}

// A file with a few unreadable entries keeps the readable ones; a copy of the original
// is kept beside it before the next save drops the bad entries.
void CopyAsidePartlyDamaged(const fs::path& file, std::string_view bytes, int badEntries) {
  const fs::path aside = UnreadableName(file);
  // In read-only mode there is neither a copy nor the summary message; Load has already warned
  // about each bad entry by name.
  if (Files::ReadOnly()) return;
  Files::WriteAtomic(aside, bytes);
  LogSink::Write(LogLevel::Error, Format("PlayerPrefs: {0} has {1} unreadable entries; skipped them and kept a copy as {2}",
                                         file.string(), badEntries, aside.string()));
}

void Load(PrefsStore& store, const fs::path& folder) {
  // Starting from a fresh store means each early return below leaves an empty, loaded and clean
  // one.
  store = PrefsStore{};
  store.loaded = true;
  store.folder = folder;
  const fs::path file = FileIn(folder);
  const auto bytes = Files::Read(file);
  if (!bytes) return;
  std::string error;
  const auto parsed = ParseJson(*bytes, {}, &error);
  if (!parsed) return SetAsideDamaged(file, error);
  // The order matters: the const lookup with [] needs an object that is known to contain the key.
  if (!parsed->is_object() || !parsed->contains("prefs") || !(*parsed)["prefs"].is_object()) {
    return SetAsideDamaged(file, "no \"prefs\" object");
  }
  int badEntries = 0;
  for (const auto& [key, entry] : (*parsed)["prefs"].items()) {
    if (auto value = ReadEntry(entry)) {
      store.values.insert_or_assign(key, std::move(*value));
    } else {
      ++badEntries;
      LogSink::Write(LogLevel::Warning, Format("PlayerPrefs: ignoring the unreadable value of {0}", key));
    }
  }
  if (badEntries > 0) {
    CopyAsidePartlyDamaged(file, *bytes, badEntries);
    // Marks the store as changed although no setter ran, so the next SaveIfDirty rewrites the file
    // without the bad entries.
    store.dirty = true;
  }
}

// Writes the whole map each time, one tagged entry per key: an int 3 under "a" gives
// {"v":1,"prefs":{"a":{"int":3}}}. The variant's index picks the tag, so kTags must keep the order
// of PrefValue's alternatives.
bool WriteTo(PrefsStore& store) {
  if (Files::ReadOnly()) return false;  // a look at the profile writes nothing
  Json prefs = Json::object();
  for (const auto& [key, value] : store.values) {
    Json entry = Json::object();
    const std::string tag(kTags[value.index()]);  // clang 14 cannot capture a structured binding
    std::visit([&](const auto& v) {
      using T = std::decay_t<decltype(v)>;
      if constexpr (std::is_same_v<T, float>) {
        entry[tag] = static_cast<double>(v);  // exact, so it reads back bit for bit
      } else {
        entry[tag] = v;
      }
    }, value);
    prefs[key] = std::move(entry);
  }
  Json document = Json::object();
  document["v"] = kFileVersion;
  document["prefs"] = std::move(prefs);
  // A failed write leaves the dirty flag as it was, so a later SaveIfDirty tries again.
  if (!Files::WriteAtomic(FileIn(store.folder), WriteJson(document))) return false;
  store.dirty = false;
  return true;
}

// Loads on first use; a changed data folder first gets the unsaved values of the old one,
// so switching folders never loses a write.
PrefsStore& Loaded() {
  PrefsStore& store = Store();
  const fs::path& folder = DataFolder::Path();
  if (store.loaded && store.folder == folder) return store;
  // Must come before Load: the store still names the old folder here, so the values land in the
  // file they belong to.
  if (store.loaded && store.dirty) WriteTo(store);
  Load(store, folder);
  return store;
}

// get_if gives null when the key holds another type, so a mismatch ends in the default just like a
// missing key, without any conversion.
template <typename T>
T Get(std::string_view key, T defaultValue) {
  const auto& values = Loaded().values;
  const auto found = values.find(key);
  if (found == values.end()) return defaultValue;
  if (const T* value = std::get_if<T>(&found->second)) return *value;
  return defaultValue;
}

// Storing an equal value of the same type returns early and leaves the store clean, which spares
// SaveIfDirty a write. A value of another type replaces the old one: after Set<int>("a", 1),
// Set<float>("a", 1.0f) makes "a" a float.
template <typename T>
void Set(std::string_view key, T value) {
  PrefsStore& store = Loaded();
  const auto found = store.values.find(key);
  if (found != store.values.end()) {
    if (const T* current = std::get_if<T>(&found->second); current && *current == value) return;
    found->second = std::move(value);
  } else {
    store.values.emplace(std::string(key), std::move(value));
  }
  store.dirty = true;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Set<int>(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    LogSink::Write(LogLevel::Warning, Format("PlayerPrefs: refusing the non-finite value {0} for {1}", value, key));
    // A value stored earlier under this key stays as it was.
    return;
  }
  Set<float>(key, value);
}

// Does its own lookup instead of using Get, so the default is copied into a string only when it is
// needed.
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const auto& values = Loaded().values;
  const auto found = values.find(key);
  if (found != values.end()) {
    if (const auto* value = std::get_if<std::string>(&found->second)) return *value;
  }
  return std::string(defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set<std::string>(key, std::string(value)); }

// True for a value of whatever type, so GetInt can still return its default for a key that exists.
bool PlayerPrefs::HasKey(std::string_view key) { return Loaded().values.contains(key); }

// Deleting an absent key changes nothing and does not mark the store dirty.
void PlayerPrefs::DeleteKey(std::string_view key) {
  PrefsStore& store = Loaded();
  if (const auto found = store.values.find(key); found != store.values.end()) {
    store.values.erase(found);
    store.dirty = true;
  }
}

void PlayerPrefs::DeleteAll() {
  PrefsStore& store = Loaded();
  if (store.values.empty()) return;
  store.values.clear();
  store.dirty = true;
}

// Writes even when nothing has changed, unlike SaveIfDirty.
bool PlayerPrefs::Save() { return WriteTo(Loaded()); }

bool PlayerPrefs::SaveIfDirty() {
  PrefsStore& store = Loaded();
  return !store.dirty || WriteTo(store);
}

void PlayerPrefs::ResetForTests() { Store() = PrefsStore{}; }

}  // namespace engine
