#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "game/replay.h"

namespace game {

// The replay file: a small header (magic, version, body length, CRC-32 of the body) and a
// body of variable-length integers and raw floats. The layout is in docs/architecture.md.
class ReplayFile {
 public:
  static constexpr std::uint16_t kVersion = 1;
  static constexpr std::string_view kMagic = "AMBRPLAY";
  static constexpr const char* kExtension = ".replay";

  static std::string Encode(const Replay& replay);
  // A body behind the header that fits it (its length and checksum).
  static std::string Frame(std::string_view body);
  // The replay, or a message saying what is wrong with the bytes (another version, damaged,
  // truncated). Never throws, whatever the bytes.
  static std::variant<Replay, std::string> Decode(std::string_view bytes);

  // Written atomically; false (and logged) on failure.
  static bool Write(const std::filesystem::path& path, const Replay& replay);
  static std::variant<Replay, std::string> Read(const std::filesystem::path& path);
};

}  // namespace game
