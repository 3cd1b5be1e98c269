#pragma once

#include <cstdint>
#include <string_view>

#include "engine/json.h"

// The only readers of numbers in decoded JSON.
class JSONTools {
 public:
  // Absent gives 0; an integer gives its low 32 bits as a signed 32-bit integer;
  // anything else (a real, a text, null) gives 0.
  static std::int32_t ReadInt(const engine::Json* value);
  // Absent logs "Hm." and gives 0.0; an integer gives its value; a real gives itself;
  // anything else logs "Hm.2" and gives 0.0.
  static double ReadDouble(const engine::Json* value);

  // The member `key` of an object (absent when `object` is not an object or lacks it).
  static const engine::Json* Member(const engine::Json& object, std::string_view key);
  static std::int32_t ReadInt(const engine::Json& object, std::string_view key) { return ReadInt(Member(object, key)); }
  static double ReadDouble(const engine::Json& object, std::string_view key) { return ReadDouble(Member(object, key)); }
};
