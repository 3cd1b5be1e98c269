#pragma once

#include <string>
#include <string_view>

namespace engine {

// The platform's small stored key/value settings: tutorial flags, counters, the tilt
// sensitivity. Integers, floats and texts are kept apart: a key read with another type
// than it was written with gives the reader's default. Values live in memory and reach
// "prefs.json" in the data folder only on Save (or SaveIfDirty). The file is read on first
// use, and again whenever the data folder changes. Main thread only.
class PlayerPrefs {
 public:
  static constexpr std::string_view kFileName = "prefs.json";

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  // Infinities and NaN are refused (and logged): the file could not hold them.
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes every value atomically; false (and the values stay unsaved) when the write failed.
  static bool Save();
  // Saves only when something changed since the last load or save; true when nothing is unsaved.
  static bool SaveIfDirty();

  // Drops the values in memory without saving; the next call reads the file again.
  static void ResetForTests();
};

}  // namespace engine
