// Any bytes as a signed data file: the JSON reader, the digest check, and the writer's
// promise that it reproduces its own output (the digest is taken over the rewritten text).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/json.h"
#include "fuzz_support.h"
#include "profile/save_load.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  const auto root = engine::ParseJson(text);
  if (!root) return 0;
  const bool passes = SaveLoad::Load(*root);

  const std::string written = engine::WriteJson(*root);
  const auto reparsed = engine::ParseJson(written);
  FUZZ_CHECK(reparsed.has_value());
  FUZZ_CHECK(engine::WriteJson(*reparsed) == written);
  FUZZ_CHECK(SaveLoad::Load(*reparsed) == passes);

  if (root->is_object() && root->contains("data")) {
    const engine::Json resigned = SaveLoad::Save((*root)["data"]);
    FUZZ_CHECK(SaveLoad::Load(resigned));
    const auto resignedBack = engine::ParseJson(engine::WriteJson(resigned));
    FUZZ_CHECK(resignedBack && SaveLoad::Load(*resignedBack));
  }
  return 0;
}
