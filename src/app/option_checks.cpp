/*
 * Builds validators that parse an option's text, then test for a whole number where one is
 * required, then test the range. An empty result tells CLI11 that the text passed; any other is
 * the error shown.
 */
#include "app/option_checks.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The whole text must be the number: "12abc" and "" are no numbers.
bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  // strtod accepts "inf" and "nan", which isfinite rejects; errno catches overflow such as
  // "1e999".
  return end == text.c_str() + text.size() && errno != ERANGE && std::isfinite(value);
}

}  // namespace

std::string ReadableNumber(double value) {
  char text[64];
  // Whole values print in full: "%.6g" would turn 4294967295 into 4.29497e+09.
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.6g", value);
  }
  return text;
}

CLI::Validator NumberIn(double low, double high, NumberKind kind) {
  const bool whole = kind == NumberKind::Whole;
  const std::string range = "from " + ReadableNumber(low) + " to " + ReadableNumber(high);
  const std::string description = std::string(whole ? "WHOLE NUMBER " : "NUMBER ") + range;
  return CLI::Validator(
      [low, high, whole, range](std::string& text) -> std::string {
        double value = 0.0;
        if (!ParseNumber(text, value)) return "'" + text + "' is not a number";
        if (whole && value != std::floor(value)) return "'" + text + "' is not a whole number";
        if (value < low || value > high) return text + " is out of range: give a number " + range;
        return {};
      },
      description);
}
