// Any bytes as a replay file: the reader refuses or reads them, never more; what it reads
// the writer writes back to a file the reader reads as the same recording.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_support.h"
#include "game/replay_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(bytes), size);
  auto decoded = game::ReplayFile::Decode(file);
  if (const auto* problem = std::get_if<std::string>(&decoded)) {
    FUZZ_CHECK(!problem->empty());
    return 0;
  }
  const game::Replay& replay = std::get<game::Replay>(decoded);
  const std::string written = game::ReplayFile::Encode(replay);
  auto again = game::ReplayFile::Decode(written);
  FUZZ_CHECK(std::holds_alternative<game::Replay>(again));
  FUZZ_CHECK(std::get<game::Replay>(again) == replay);
  FUZZ_CHECK(game::ReplayFile::Encode(std::get<game::Replay>(again)) == written);
  return 0;
}
