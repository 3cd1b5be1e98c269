#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Locale-independent text for a value, as the game's messages print it:
// integers in decimal, reals in their shortest round-trip form, booleans as True/False.
template <typename T>
std::string ToText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
  } else if constexpr (std::is_enum_v<T>) {
    return ToText(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else {
    return value.ToString();
  }
}

// Fills "{0}", "{1}", ... placeholders with the arguments' texts; "{{" and "}}" are literal braces.
// A placeholder without an argument is kept as it stands, so a wrong call still shows its text.
std::string FormatPositional(std::string_view pattern, const std::string* args, std::size_t count);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatPositional(pattern, nullptr, 0);
  } else {
    const std::string texts[] = {ToText(args)...};
    return FormatPositional(pattern, texts, sizeof...(Args));
  }
}

}  // namespace engine
