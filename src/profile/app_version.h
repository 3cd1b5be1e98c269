#pragma once

#include <string_view>
#include <utility>

// Version texts such as "1.4.2", read without the locale. Versions compare as integer
// (major, minor) pairs, so 1.10 is later than 1.9.
class AppVersion {
 public:
  // Component `index` (0 major, 1 minor, 2 revision) as a decimal number; 0 when missing
  // or not a number.
  static int Component(std::string_view version, int index);
  static std::pair<int, int> MajorMinor(std::string_view version) { return {Component(version, 0), Component(version, 1)}; }
};
