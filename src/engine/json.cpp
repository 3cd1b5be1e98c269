#include "engine/json.h"

namespace engine {

std::optional<Json> ParseJson(std::string_view text, const JsonLimits& limits, std::string* error) {
  auto fail = [&](std::string reason) -> std::optional<Json> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  if (text.size() > limits.maxBytes) return fail("text is larger than the limit");

  bool tooDeep = false;
  const Json::parser_callback_t depthGuard = [&](int depth, Json::parse_event_t, Json&) {
    if (depth > limits.maxDepth) tooDeep = true;
    return !tooDeep;
  };
  Json value = Json::parse(text.begin(), text.end(), depthGuard, /*allow_exceptions=*/false);
  if (tooDeep) return fail("nesting is deeper than the limit");
  if (value.is_discarded()) return fail("malformed JSON");
  return value;
}

std::string WriteJson(const Json& value) {
  // Invalid UTF-8 in a string is replaced rather than thrown, so a write never fails.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
