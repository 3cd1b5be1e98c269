/*
 * Expands numbered placeholders in one left-to-right pass. Argument text is appended without being
 * scanned again, so braces inside it stay as they are.
 */
#include "engine/text_format.h"

namespace engine {

std::string FormatPositional(std::string_view pattern, const std::string* args, std::size_t count) {
  std::string out;
  out.reserve(pattern.size() + 16 * count);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      const std::size_t close = pattern.find('}', i);
      if (close != std::string_view::npos) {
        std::size_t index = 0;
        const char* first = pattern.data() + i + 1;
        const char* last = pattern.data() + close;
        auto [ptr, ec] = std::from_chars(first, last, index);
        // The whole text between the braces must be an index below count; otherwise the '{' is
        // copied and scanning resumes right after it.
        if (ec == std::errc{} && ptr == last && first != last && index < count) {
          out += args[index];
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

}  // namespace engine
