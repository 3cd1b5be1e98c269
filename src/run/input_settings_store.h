#pragma once

#include <string_view>

// The one door through which the input layer reads and writes the platform's stored
// key/value settings ("Sensitivity").
class InputSettingsStore {
 public:
  static float GetFloat(std::string_view key, float fallback);
  static void SetFloat(std::string_view key, float value);
  // Forgets what was stored; for tests.
  static void DeleteKey(std::string_view key);
};
