/*
 * Maps key codes to names and back through one table whose positions are the enum values. Lookup
 * by name is a linear scan that ignores ASCII case; lookup by code is a plain index.
 */
#include "engine/input/key_code.h"

#include <array>

namespace engine {
namespace {

// Must follow the order of KeyCode exactly. "up" sits at index 36, after 26 letters and 10 digits,
// and so stands for UpArrow.
constexpr std::array<std::string_view, kKeyCodeCount> kKeyNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "up", "down", "left", "right",
    "escape", "space", "return", "tab", "backspace", "left shift", "right shift",
    "`", "f1", "f2",
};

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
    if (SameNameIgnoringCase(kKeyNames[i], name)) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

// A value outside the table, such as KeyCode::Count, gives an empty view.
std::string_view KeyName(KeyCode key) {
  const auto index = static_cast<std::size_t>(key);
  return index < kKeyNames.size() ? kKeyNames[index] : std::string_view{};
}

}  // namespace engine
