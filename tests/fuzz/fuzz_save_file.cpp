// The fuzzer's bytes as the two save files: the primary, the backup, and which of them
// exist (bits 0 and 1 of the last byte; bit 2 signs the primary afresh). Loading must
// never stop the game, and whatever was loaded must come back the same after it is
// written and read again.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/json.h"
#include "engine/resources.h"
#include "fuzz_support.h"
#include "profile/game_profile.h"
#include "profile/save_load.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = fuzz::ScratchFolder("fuzz_save");
  return folder;
}

// Plain writes: the atomic writer's fsyncs would be most of each run.
void Put(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Resigned(const std::string& text) {
  const auto root = engine::ParseJson(text);
  if (!root || !root->is_object() || !root->contains("data")) return text;
  return engine::WriteJson(SaveLoad::Save((*root)["data"]));
}

engine::Json Reread(const engine::Json& payload) {
  GameProfile profile;
  profile.SetUpDefaultCharacters();
  FUZZ_CHECK(profile.DeseralizeVersion7(payload));
  return profile.BuildSavePayload();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  engine::DataFolder::SetPath(Folder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider input(bytes, size);
  const auto present = input.ConsumeIntegral<std::uint8_t>();
  std::string primary = input.ConsumeRandomLengthString();
  const std::string backup = input.ConsumeRemainingBytesAsString();

  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  std::filesystem::create_directories(Folder(), ec);
  // Mutations almost never keep the digest right; re-signing lets them reach the payload
  // rules behind it through the primary as well as through the lenient backup.
  if ((present & 4) != 0) primary = Resigned(primary);
  if ((present & 1) != 0) Put(GameProfile::GetFullSaveFilePath(), primary);
  if ((present & 2) != 0) Put(GameProfile::GetFullSaveFilePathBackup(), backup);

  GameProfile::ResetForTests();
  GameProfile& loaded = GameProfile::Create();
  // As with a real restart, what a save wrote is what the next load finds. One pass first:
  // a player created during the load gains power 1 when it is first read back.
  const engine::Json once = Reread(loaded.BuildSavePayload());
  FUZZ_CHECK(Reread(once) == once);
  GameProfile::ResetForTests();
  return 0;
}
