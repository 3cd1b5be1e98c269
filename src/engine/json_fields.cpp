/*
 * Reads typed fields out of JSON objects and writes floats, vectors and colors back as compact
 * numbers. Each reader finds the member first, then checks its type, and returns the fallback if
 * either step fails.
 */
#include "engine/json_fields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
// Gives null for a missing key and also when the value isn't an object, so readers need no check
// of their own.
const Json* Member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Accepts integers as well as reals, and leaves `out` untouched on failure.
bool ReadFloatAt(const Json& value, float& out) {
  if (!value.is_number()) return false;
  const double d = value.get<double>();
  if (!std::isfinite(d)) return false;
  out = static_cast<float>(d);
  return true;
}
}  // namespace

float JsonFields::Float(const Json& object, std::string_view key, float fallback) {
  const Json* value = Member(object, key);
  float out = fallback;
  return value && ReadFloatAt(*value, out) ? out : fallback;
}

int JsonFields::Int(const Json& object, std::string_view key, int fallback) {
  const Json* value = Member(object, key);
  if (!value || !value->is_number()) return fallback;
  if (value->is_number_integer()) {
    const auto v = value->get<std::int64_t>();
    return v < INT32_MIN || v > INT32_MAX ? fallback : static_cast<int>(v);
  }
  const double d = value->get<double>();
  // Reals are cut toward zero: 2.9 reads as 2 and -2.9 as -2. The range test comes first because
  // converting an out-of-range double to int is undefined.
  return std::isfinite(d) && d >= INT32_MIN && d <= INT32_MAX ? static_cast<int>(d) : fallback;
}

bool JsonFields::Bool(const Json& object, std::string_view key, bool fallback) {
  const Json* value = Member(object, key);
  return value && value->is_boolean() ? value->get<bool>() : fallback;
}

std::string JsonFields::String(const Json& object, std::string_view key, std::string_view fallback) {
  const Json* value = Member(object, key);
  return value && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

Vector3 JsonFields::Vec3(const Json& object, std::string_view key, const Vector3& fallback) {
  const Json* value = Member(object, key);
  if (!value || !value->is_array() || value->size() != 3) return fallback;
  Vector3 out;
  for (int i = 0; i < 3; ++i) {
    // One bad element rejects the whole array, so a result never mixes read and fallback
    // components.
    if (!ReadFloatAt((*value)[i], out[i])) return fallback;
  }
  return out;
}

Color JsonFields::Rgba(const Json& object, std::string_view key, const Color& fallback) {
  const Json* value = Member(object, key);
  if (!value || !value->is_array() || (value->size() != 3 && value->size() != 4)) return fallback;
  // With three elements, the fourth component keeps this starting value.
  Color out(1.0f);
  for (std::size_t i = 0; i < value->size(); ++i) {
    if (!ReadFloatAt((*value)[i], out[static_cast<int>(i)])) return fallback;
  }
  return out;
}

Json JsonFields::Number(float value) {
  // JSON has no way to write NaN or infinity.
  if (!std::isfinite(value)) return 0;
  if (value == std::floor(value) && std::fabs(value) < 1e9f) {
    const auto whole = static_cast<std::int64_t>(value);
    return Json(whole);
  }
  char buffer[32];
  // Widening 0.1f directly would write 0.10000000149011612. The shortest float text is "0.1", and
  // reading that as a double makes the output 0.1.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  *result.ptr = '\0';
  return Json(std::strtod(buffer, nullptr));
}

Json JsonFields::Array(const Vector3& value) {
  return Json::array({Number(value.x), Number(value.y), Number(value.z)});
}

Json JsonFields::Array(const Color& value) {
  return Json::array({Number(value.r), Number(value.g), Number(value.b), Number(value.a)});
}

}  // namespace engine
