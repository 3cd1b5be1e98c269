#pragma once

#include <string>
#include <string_view>

// The quality a set's track material is loaded at. A device generation picks a suffix: "_lo"
// on generations 0 to 2 and 9, "_opt" on 3 to 5, "_hi" on 6 to 8 and every later one. The
// suffixed material is used when the resources (built in or in a mounted bundle) have it;
// otherwise its "_lo" variant; a material made without quality variants keeps its own name.
class MaterialQuality {
 public:
  static std::string_view SuffixFor(int generation);
  static std::string Resolve(const std::string& path, int generation);
};
