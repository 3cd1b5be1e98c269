#pragma once

#include <string_view>

namespace engine {

// The platform's way to show a web page (support, terms, privacy) outside the game. The
// window binds the system's opener; tests bind one that records.
class AddressOpener {
 public:
  virtual ~AddressOpener() = default;
  // Hands the address to the platform; false when it was refused or could not be handed on.
  virtual bool Open(std::string_view address) = 0;

  // Only plain web addresses leave the game: "http://" or "https://" (any case) with a host,
  // and no spaces or control characters that another program could read as more arguments.
  static bool IsWebAddress(std::string_view address);
};

}  // namespace engine
