#pragma once

#include <string>

#include "engine/address_opener.h"

namespace engine {

// Opens web addresses with the desktop's opener ("xdg-open" on Linux). The program is started
// directly with the address as its one argument, never through a shell, so nothing in the
// address can become a command.
class SystemAddressOpener : public AddressOpener {
 public:
  explicit SystemAddressOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

  bool Open(std::string_view address) override;

 private:
  std::string program_;
};

}  // namespace engine
