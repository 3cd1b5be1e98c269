#pragma once

#include <string_view>

// The one door through which the input layer reads and writes the platform's stored
// key/value settings ("Sensitivity"). Callers still check what they read: a stored value
// may be out of range or not a number at all.
class InputSettingsStore {
 public:
  static float GetFloat(std::string_view key, float fallback);
  static void SetFloat(std::string_view key, float value);
  static void DeleteKey(std::string_view key);
};
