/*
 * Judges an entry name by its bytes, then by each part between slashes.
 */
#include "engine/bundle_entry_name.h"

#include <algorithm>

namespace engine {

bool BundleEntryName::IsSafe(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  const bool badByte = std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f || c == '\\' || c == ':';
  });
  if (badByte) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    // The last part has no slash after it, so its end is the name's length. For "a/b" the parts
    // start at 0 and 2; the next start, 4, ends the loop.
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace engine
