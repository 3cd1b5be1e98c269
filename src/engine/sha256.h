#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// SHA-256 digests as 64 lowercase hexadecimal digits.
class Sha256 {
 public:
  static std::string Of(std::string_view bytes);
  // Read in blocks, so a large download is never held whole; nothing when unreadable.
  static std::optional<std::string> OfFile(const std::filesystem::path& file);
};

}  // namespace engine
