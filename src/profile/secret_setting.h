#pragma once

#include <string>
#include <string_view>

#include "engine/text_format.h"

// Salts, passwords and tokens live in the settings files like any other value, but their
// values must never reach the log: anyone holding a log could sign requests with them.
class SecretSetting {
 public:
  static constexpr std::string_view kMasked = "****";

  // True when the text names a salt, secret, key, password or token, in any capitalisation.
  static bool LooksSecret(std::string_view text);

  // The value's log text, or the mask when the key is a secret one.
  template <typename T>
  static std::string Shown(std::string_view key, const T& value) {
    return LooksSecret(key) ? std::string(kMasked) : engine::ToText(value);
  }
};
