/*
 * Drops the text up to one dot for each index step, then reads leading digits: index 2 of "1.4.2b"
 * gives 2.
 */
#include "profile/app_version.h"

#include <charconv>

int AppVersion::Component(std::string_view version, int index) {
  for (int i = 0; i < index; ++i) {
    const auto dot = version.find('.');
    if (dot == std::string_view::npos) return 0;
    version.remove_prefix(dot + 1);
  }
  int value = 0;
  const auto [end, ec] = std::from_chars(version.data(), version.data() + version.size(), value);
  return ec == std::errc{} ? value : 0;
}
