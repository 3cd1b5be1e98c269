#pragma once

#include <string>
#include <string_view>

#include "engine/json.h"
#include "engine/math.h"

namespace engine {

// Checked readers for component fields: a missing or mistyped value keeps the default.
class JsonFields {
 public:
  static float Float(const Json& object, std::string_view key, float fallback);
  static int Int(const Json& object, std::string_view key, int fallback);
  static bool Bool(const Json& object, std::string_view key, bool fallback);
  static std::string String(const Json& object, std::string_view key, std::string_view fallback);
  static Vector3 Vec3(const Json& object, std::string_view key, const Vector3& fallback);
  static Color Rgba(const Json& object, std::string_view key, const Color& fallback);

  // Numbers written the short way: whole values as integers, others as the shortest text
  // that reads back as the same float.
  static Json Number(float value);
  static Json Array(const Vector3& value);
  static Json Array(const Color& value);
};

}  // namespace engine
