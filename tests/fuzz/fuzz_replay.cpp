// Any bytes as a replay file, and as a replay's body behind a header that fits it (so the
// fuzzer reaches the fields past the checksum): the reader refuses or reads them, never
// more; what it reads the writer writes back to a file the reader reads as the same recording.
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

namespace {

void ReadAndWriteBack(std::string_view file) {
  auto decoded = game::ReplayFile::Decode(file);
  if (const auto* problem = std::get_if<std::string>(&decoded)) {
    FUZZ_CHECK(!problem->empty());
    return;
  }
  const game::Replay& replay = std::get<game::Replay>(decoded);
  const std::string written = game::ReplayFile::Encode(replay);
  auto again = game::ReplayFile::Decode(written);
  FUZZ_CHECK(std::holds_alternative<game::Replay>(again));
  FUZZ_CHECK(std::get<game::Replay>(again) == replay);
  FUZZ_CHECK(game::ReplayFile::Encode(std::get<game::Replay>(again)) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  ReadAndWriteBack(input);
  // A seed file's body starts after the 18 header bytes; any other input is a body as it is.
  const bool file = input.starts_with(game::ReplayFile::kMagic) && input.size() >= 18;
  ReadAndWriteBack(game::ReplayFile::Frame(file ? input.substr(18) : input));
  return 0;
}
