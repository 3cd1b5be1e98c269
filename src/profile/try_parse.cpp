/*
 * Parses setting text into the four value types; on failure each parser returns false and leaves
 * result untouched. Numbers go through ParseWhole. Nothing here trims, so numbers and booleans
 * need text without surrounding spaces.
 */
#include "profile/try_parse.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

// from_chars takes a minus sign but not a plus sign; settings files may write either.
std::string_view WithoutPlus(std::string_view text) {
  // "+5" becomes "5", but "+-5" keeps its plus and so fails instead of being read as -5.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

template <typename T>
bool ParseWhole(std::string_view text, T& result) {
  text = WithoutPlus(text);
  if (text.empty()) return false;
  T value{};
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, value);
  // The error code catches text with no number or one out of range; the end check catches
  // leftovers, such as ".5" when "1.5" is read as an int.
  if (ec != std::errc{} || end != last) return false;
  result = value;
  return true;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // Taking unsigned char matters, since tolower is undefined for negative char values.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

bool StringTryParse::TryParse(std::string_view rawValue, std::string& result) const {
  result.assign(rawValue);
  return true;
}

bool IntTryParse::TryParse(std::string_view rawValue, int& result) const { return ParseWhole(rawValue, result); }

bool FloatTryParse::TryParse(std::string_view rawValue, float& result) const {
  float value = 0.0f;
  // from_chars accepts "inf" and "nan", so they have to be turned away here.
  if (!ParseWhole(rawValue, value) || !std::isfinite(value)) return false;
  result = value;
  return true;
}

bool BoolTryParse::TryParse(std::string_view rawValue, bool& result) const {
  const std::string lowered = Lower(rawValue);
  if (lowered == "true") {
    result = true;
    return true;
  }
  if (lowered == "false") {
    result = false;
    return true;
  }
  return false;
}
