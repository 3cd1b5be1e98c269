#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Objects keep their member order; integers stay 64-bit integers and reals stay doubles.
using Json = nlohmann::ordered_json;

// Bounds for text that comes from outside (saves, downloads, server replies).
struct JsonLimits {
  std::size_t maxBytes = 8 * 1024 * 1024;
  int maxDepth = 64;
};

// Parses text into a value; returns nothing (and the reason in `error`) when the text is
// malformed or breaks the limits. Never throws.
std::optional<Json> ParseJson(std::string_view text, const JsonLimits& limits = {},
                              std::string* error = nullptr);

// Compact text, the same bytes on every machine and locale.
std::string WriteJson(const Json& value);

}  // namespace engine
