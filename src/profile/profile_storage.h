#pragma once

#include <string>
#include <string_view>

// The profile's window onto the settings store and the stored key/value settings, kept in
// one place so the profile reads them through a single checked path.
class ProfileStorage {
 public:
  // The setting that holds the signing salt of every envelope.
  static constexpr std::string_view kSaltSettingKey = "save-salt";

  // The salt text; empty when the setting is missing (then nothing signed verifies).
  static std::string SaveSalt();

  static int GetStoredInt(std::string_view key, int fallback);
  static void SetStoredInt(std::string_view key, int value);
  static std::string GetStoredString(std::string_view key, std::string_view fallback);
  static void SetStoredString(std::string_view key, std::string_view value);
  static bool HasStoredKey(std::string_view key);
  static void FlushStored();
};
