#pragma once

#include <string_view>

namespace engine {

// The rule for a name inside a bundle: a relative path with "/" between its parts, so that
// no name read from a downloaded file can reach outside the bundle or name a folder.
class BundleEntryName {
 public:
  // Not empty, no leading "/", no "\\", no NUL or other control byte, no empty, "." or ".." part,
  // no trailing "/".
  static bool IsSafe(std::string_view name);
};

}  // namespace engine
