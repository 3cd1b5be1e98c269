/*
 * Reads numbers that a record may hold either as JSON numbers or as text, and writes floats as
 * text. Both readers give nothing for a missing member or unusable value, which leaves the default
 * to the caller. Text must be a number from end to end, so "12abc" is refused.
 */
#include "pickups/number_text.h"

#include <charconv>
#include <cmath>

#include "common/json_tools.h"
#include "common/kx.h"
#include "common/safe_math.h"

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars accepts a minus sign but no plus sign, so "+5" would otherwise be refused.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return text;
}

}  // namespace

std::optional<int> ReadIntText(const engine::Json* value) {
  if (value == nullptr) return std::nullopt;
  // A JSON number with a fraction part, such as 3.0, is not an integer here and gives nothing,
  // without a warning.
  if (value->is_number_integer()) return JSONTools::ReadInt(value);
  if (!value->is_string()) return std::nullopt;
  const std::string_view text = Trimmed(value->get_ref<const std::string&>());
  // Parsed wider than int so that 3000000000 reaches the saturation below instead of failing as
  // out of range.
  long long parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size()) {
    KX::WARN("'{0}' is not a whole number; the default stays", text);
    return std::nullopt;
  }
  return SafeMath::SaturateToInt(parsed);
}

std::optional<float> ReadFloatText(const engine::Json* value) {
  if (value == nullptr) return std::nullopt;
  if (value->is_number()) return static_cast<float>(JSONTools::ReadDouble(value));
  if (!value->is_string()) return std::nullopt;
  const std::string_view text = Trimmed(value->get_ref<const std::string&>());
  double parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // std::from_chars also reads "inf" and "nan", so a successful parse must still be tested for
  // being finite.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) {
    KX::WARN("'{0}' is not a number; the default stays", text);
    return std::nullopt;
  }
  return static_cast<float>(parsed);
}

// Without a precision, std::to_chars writes the shortest text that reads back as the same float:
// 0.1f gives "0.1".
std::string FloatText(float value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}
