#pragma once

#include <string>
#include <string_view>

// The HUD's English texts, until the language tables are loaded: the text for a key, or
// the key itself when it is not one of the HUD's.
class HudTexts {
 public:
  static std::string Get(std::string_view key);
};
