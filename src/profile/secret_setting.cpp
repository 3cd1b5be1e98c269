#include "profile/secret_setting.h"

#include <algorithm>
#include <array>
#include <cctype>

bool SecretSetting::LooksSecret(std::string_view text) {
  static constexpr std::array<std::string_view, 5> kMarkers = {"salt", "secret", "key", "password", "token"};
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::any_of(kMarkers.begin(), kMarkers.end(),
                     [&](std::string_view marker) { return lowered.find(marker) != std::string::npos; });
}
