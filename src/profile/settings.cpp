/*
 * Serves typed settings from two layers: raw text gathered from the settings files, and one table
 * per type holding the values in force. The first get or set builds the tables and reads the files
 * from lowest to highest rank. A key gains its typed entry when it is first read or written with
 * that type; from then on that entry answers, and the raw text is not consulted for it again.
 * Setters compare ranks before replacing a value, while getters settle the default and return a
 * copy.
 */
#include "profile/settings.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "common/kx.h"
#include "engine/files.h"
#include "engine/resources.h"
#include "profile/base_setting.h"
#include "profile/raw_value.h"
#include "profile/secret_setting.h"
#include "profile/settings_file.h"
#include "profile/try_parse.h"

namespace {

// The transparent std::less<> lets find take a string_view directly; a std::string is built only
// when an entry is added.
template <typename T>
using TypedTable = std::map<std::string, BaseSetting<T>, std::less<>>;

// The typed tables do not see each other. A key read as int and as float has two entries parsed
// from the same raw text, and a SetInt on it does not change what GetFloat returns.
struct SettingsTables {
  RawValueTable key2RawValues;
  TypedTable<std::string> key2String;
  TypedTable<int> key2Int;
  TypedTable<float> key2Float;
  TypedTable<bool> key2Bool;
  StringTryParse stringParser;
  IntTryParse intParser;
  FloatTryParse floatParser;
  BoolTryParse boolParser;
};

// Reading a file overwrites raw entries without comparing ranks, so these calls must stay in
// rising order of priority: app 1, local 3, device 4.
void ReadFiles(SettingsTables& tables) {
  const auto& resources = engine::Resources::Shared();
  if (const auto app = resources.LoadText("settings")) {
    SettingsFile::Read(Settings::appSettingsFilename, *app, SourcePriority::AppSettingsTextFile, tables.key2RawValues);
  } else {
    KX::WARN("could not load Resources/settings.txt");
  }
  // Unlike the app settings, this text may be absent without a warning.
  if (const auto local = resources.LoadText("local-settings")) {
    SettingsFile::Read(Settings::localSettingsFilename, *local, SourcePriority::LocalSettingsTextFile,
                       tables.key2RawValues);
  }
  // The device file is optional and hand-edited; an unreadable one is as good as none.
  const std::filesystem::path devicePath =
      engine::DataFolder::Path().string() + "/" + std::string(Settings::deviceSettingsFilename);
  if (const auto device = engine::Files::Read(devicePath)) {
    SettingsFile::Read(Settings::deviceSettingsFilename, *device, SourcePriority::DeviceSettingsTextFile,
                       tables.key2RawValues);
  }
}

// Held by pointer so that ResetForTests can drop everything and Tables can build it anew.
// References taken from Tables do not survive a reset.
std::unique_ptr<SettingsTables>& Slot() {
  static std::unique_ptr<SettingsTables> tables;
  return tables;
}

SettingsTables& Tables() {
  auto& slot = Slot();
  if (!slot) {
    slot = std::make_unique<SettingsTables>();
    ReadFiles(*slot);
  }
  return *slot;
}

template <typename T>
void WarnRefused(std::string_view key, const T& newValue, const T& currentValue, SourcePriority current,
                 SourcePriority wanted) {
  KX::WARN("NOT changing {0} to {1} from {2} as current priority {3} is greater than {4}", key,
           SecretSetting::Shown(key, newValue), SecretSetting::Shown(key, currentValue), SourcePriorityName(current),
           SourcePriorityName(wanted));
}

// The first read of a key fixes its entry. With "lives = 3" in the local text, GetInt("lives", 5)
// stores current value 3, default 5 and rank 3, and returns 3; without that line it stores and
// returns 5 at rank 0. As the outcome is kept, text that fails to parse is reported on the first
// read only.
template <typename T>
T GetSetting(TypedTable<T>& table, const ITryParse<T>& parser, const RawValueTable& raws, std::string_view key,
             const T& defaultValue) {
  if (const auto found = table.find(key); found != table.end()) {
    BaseSetting<T>& setting = found->second;
    // An entry made by SetSetting holds only a placeholder default, so the first reader supplies
    // the real one instead of triggering the mismatch warning.
    if (!setting.hasDefault) {
      setting.defaultValue = defaultValue;
      setting.hasDefault = true;
    } else if (setting.defaultValue != defaultValue) {
      KX::WARN("For setting {0} we have different default values of {1} and {2}", key,
               SecretSetting::Shown(key, setting.defaultValue), SecretSetting::Shown(key, defaultValue));
    }
    return setting.curValue;
  }
  // If parsing fails, the entry keeps the CodeDefault rank, so a later write from any named source
  // can still replace it.
  BaseSetting<T> setting{defaultValue, defaultValue, SourcePriority::CodeDefault, true};
  if (const auto raw = raws.find(key); raw != raws.end()) {
    T parsed{};
    if (parser.TryParse(raw->second.rawString, parsed)) {
      setting.curValue = parsed;
      setting.sourcePriority = raw->second.sourcePriority;
    } else {
      KX::WARN("for key {0} couldn't parse {1}, using default of {2}", key,
               SecretSetting::Shown(key, raw->second.rawString), SecretSetting::Shown(key, defaultValue));
    }
  }
  table.emplace(std::string(key), setting);
  return setting.curValue;
}

template <typename T>
void SetSetting(TypedTable<T>& table, const ITryParse<T>& parser, const RawValueTable& raws, std::string_view key,
                const T& newValue, SourcePriority priority) {
  if (const auto found = table.find(key); found != table.end()) {
    BaseSetting<T>& setting = found->second;
    // Equal ranks pass, so the latest write of one rank wins. A GameServer write (2) cannot
    // replace a local file's value (3).
    if (priority < setting.sourcePriority) {
      WarnRefused(key, newValue, setting.curValue, setting.sourcePriority, priority);
      return;
    }
    setting.curValue = newValue;
    setting.sourcePriority = priority;
    return;
  }
  // The false flag marks T{} as a placeholder that GetSetting replaces with the first reader's
  // default.
  BaseSetting<T> setting{newValue, T{}, priority, false};
  // A key that no file mentions is only warned about; its value is still stored below.
  if (const auto raw = raws.find(key); raw == raws.end()) {
    KX::WARN("Settings.SetString key not found, possible misspelling for {0}", key);
  } else {
    T fileValue{};
    if (!parser.TryParse(raw->second.rawString, fileValue)) {
      KX::WARN("for key {0} couldn't parse {1}, using   {2}", key, SecretSetting::Shown(key, raw->second.rawString),
               SecretSetting::Shown(key, newValue));
      fileValue = newValue;
    }
    const SourcePriority filePriority = raw->second.sourcePriority;
    // The file's value must win here just as if the key had been read earlier. With "speed = 4" in
    // the device file (rank 4), a first SetInt("speed", 9, SourcePriority::GameServer) stores 4 at
    // rank 4.
    if (priority < filePriority) {
      WarnRefused(key, newValue, fileValue, filePriority, priority);
      setting.curValue = fileValue;
      setting.sourcePriority = filePriority;
    }
  }
  table.emplace(std::string(key), std::move(setting));
}

}  // namespace

// The default becomes a std::string because T is deduced from this argument as well as from the
// table, and the two must agree.
std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  auto& t = Tables();
  return GetSetting(t.key2String, t.stringParser, t.key2RawValues, key, std::string(defaultValue));
}

int Settings::GetInt(std::string_view key, int defaultValue) {
  auto& t = Tables();
  return GetSetting(t.key2Int, t.intParser, t.key2RawValues, key, defaultValue);
}

float Settings::GetFloat(std::string_view key, float defaultValue) {
  auto& t = Tables();
  return GetSetting(t.key2Float, t.floatParser, t.key2RawValues, key, defaultValue);
}

bool Settings::GetBool(std::string_view key, bool defaultValue) {
  auto& t = Tables();
  return GetSetting(t.key2Bool, t.boolParser, t.key2RawValues, key, defaultValue);
}

void Settings::SetString(std::string_view key, std::string_view newValue, SourcePriority priority) {
  auto& t = Tables();
  SetSetting(t.key2String, t.stringParser, t.key2RawValues, key, std::string(newValue), priority);
}

void Settings::SetInt(std::string_view key, int newValue, SourcePriority priority) {
  auto& t = Tables();
  SetSetting(t.key2Int, t.intParser, t.key2RawValues, key, newValue, priority);
}

void Settings::SetFloat(std::string_view key, float newValue, SourcePriority priority) {
  auto& t = Tables();
  SetSetting(t.key2Float, t.floatParser, t.key2RawValues, key, newValue, priority);
}

void Settings::SetBool(std::string_view key, bool newValue, SourcePriority priority) {
  auto& t = Tables();
  SetSetting(t.key2Bool, t.boolParser, t.key2RawValues, key, newValue, priority);
}

void Settings::ResetForTests() { Slot().reset(); }
