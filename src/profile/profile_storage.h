#pragma once

#include <string>
#include <string_view>

// Where the profile's signing salt comes from.
class ProfileStorage {
 public:
  // The setting that holds the signing salt of every envelope; masked in every log line.
  static constexpr std::string_view kSaltSettingKey = "save-salt";

  // The salt text; empty when the setting is missing (then nothing signed verifies).
  static std::string SaveSalt();
};
