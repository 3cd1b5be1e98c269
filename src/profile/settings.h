#pragma once

#include <string>
#include <string_view>

#include "profile/source_priority.h"

// The game's configuration: server addresses, feature switches, tuning and debug values.
// Values come from the built-in "settings" and "local-settings" texts, the device's own
// "device-settings.txt" in the data folder, and run-time writes; each value keeps the rank
// of its source and is never replaced from a lower one. Every reader names its own default.
// The files are read on first use; nothing here is ever written back to disk.
// Main thread only.
class Settings {
 public:
  static constexpr std::string_view appSettingsFilename = "settings.txt";
  static constexpr std::string_view localSettingsFilename = "local-settings.txt";
  static constexpr std::string_view deviceSettingsFilename = "device-settings.txt";

  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static int GetInt(std::string_view key, int defaultValue);
  static float GetFloat(std::string_view key, float defaultValue);
  static bool GetBool(std::string_view key, bool defaultValue);

  static void SetString(std::string_view key, std::string_view newValue,
                        SourcePriority priority = SourcePriority::RuntimeOverride);
  static void SetInt(std::string_view key, int newValue, SourcePriority priority = SourcePriority::RuntimeOverride);
  static void SetFloat(std::string_view key, float newValue, SourcePriority priority = SourcePriority::RuntimeOverride);
  static void SetBool(std::string_view key, bool newValue, SourcePriority priority = SourcePriority::RuntimeOverride);

  // Forgets every value; the next call reads the files again, from the resource roots and
  // data folder in force at that moment.
  static void ResetForTests();
};
