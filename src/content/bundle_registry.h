#pragma once

#include <string_view>

// The bundles the game knows. Compressed ones (interface art, language packs) are opened
// from memory and never copied to the data folder; the environment sets are stored there.
class BundleRegistry {
 public:
  static bool IsRegistered(std::string_view baseName);
  // False for a name that is not registered (and logged: asking is the caller's mistake).
  static bool IsCompressed(std::string_view baseName);
};
