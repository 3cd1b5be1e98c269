#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/text_format.h"

// Salts live in the settings files like any other value, but their values must never reach
// the log: anyone holding a log could sign requests or saves with them. The game knows its
// secret keys by name; every other setting is logged as it is, so a key that merely contains
// "key" or "token" (monkey-speed) is not hidden from the one reading the log.
class SecretSetting {
 public:
  static constexpr std::string_view kMasked = "****";
  // The settings whose values are secret: the save envelope's seal and the request salt.
  static constexpr std::array<std::string_view, 2> kSecretKeys = {"save-salt", "hash-salt"};

  // True when the key is one of the secret keys (exactly, as the files spell them).
  static bool IsSecret(std::string_view key);

  // The value's log text, or the mask when the key is a secret one.
  template <typename T>
  static std::string Shown(std::string_view key, const T& value) {
    return IsSecret(key) ? std::string(kMasked) : engine::ToText(value);
  }
};
