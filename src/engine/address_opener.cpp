/*
 * Decides whether a text is an http or https address with something after the scheme and no spaces
 * or control characters in it.
 */
#include "engine/address_opener.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           // tolower is undefined for negative values, which a plain char above 0x7F can be.
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

bool AddressOpener::IsWebAddress(std::string_view address) {
  static constexpr std::string_view kSchemes[] = {"http://", "https://"};
  const auto scheme = std::find_if(std::begin(kSchemes), std::end(kSchemes),
                                   [&](std::string_view s) { return StartsWithNoCase(address, s); });
  if (scheme == std::end(kSchemes)) return false;
  const std::string_view rest = address.substr(scheme->size());
  if (rest.empty() || rest.front() == '/') return false;  // no host
  return std::none_of(rest.begin(), rest.end(), [](char c) {
    // Unsigned, so bytes from 0x80 up pass instead of comparing as negative.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
  });
}

}  // namespace engine
