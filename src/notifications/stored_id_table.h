#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// An id → 64-bit value table kept in the stored key/value settings as one text value
// {"dict":{"<id>":<value>,...}}. A missing key, unreadable text or a member that is not an
// id with a whole number reads as absent, so a damaged value costs only itself.
class StoredIdTable {
 public:
  using Map = std::map<std::int64_t, std::int64_t>;

  static Map Parse(std::string_view text);
  static std::string Write(const Map& table);

  static Map Load(std::string_view key);
  static void Store(std::string_view key, const Map& table);
};
