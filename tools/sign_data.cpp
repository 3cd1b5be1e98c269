// Signs a built-in data file: wraps its payload in the envelope {"hash", "data"} with the
// game's own JSON writer and the salt from the settings, so the game accepts it.
//
//   ambertrail_sign <file> [<output>]
//
// A file that already is an envelope is signed again from its "data"; anything else is
// taken whole as the payload. The output defaults to the input file.
#include <iostream>
#include <string>

#include "engine/files.h"
#include "engine/json.h"
#include "profile/profile_storage.h"
#include "profile/save_load.h"
#include "profile/settings.h"

namespace {

engine::Json PayloadOf(const engine::Json& root) {
  if (root.is_object() && root.size() == 2 && root.contains("hash") && root.contains("data")) return root["data"];
  return root;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: ambertrail_sign <file> [<output>]\n";
    return 64;
  }
  const std::string input = argv[1];
  const std::string output = argc == 3 ? argv[2] : input;
  if (Settings::GetString(ProfileStorage::kSaltSettingKey, "").empty()) {
    std::cerr << "ambertrail_sign: the setting \"" << ProfileStorage::kSaltSettingKey << "\" is not set\n";
    return 2;
  }
  const auto text = engine::Files::Read(input);
  if (!text) {
    std::cerr << "ambertrail_sign: cannot read " << input << "\n";
    return 1;
  }
  std::string error;
  const auto root = engine::ParseJson(*text, {}, &error);
  if (!root) {
    std::cerr << "ambertrail_sign: " << input << " is not JSON: " << error << "\n";
    return 1;
  }
  const engine::Json envelope = SaveLoad::Save(PayloadOf(*root));
  if (!engine::Files::WriteAtomic(output, engine::WriteJson(envelope))) {
    std::cerr << "ambertrail_sign: cannot write " << output << "\n";
    return 1;
  }
  std::cout << "signed " << output << "\n";
  return 0;
}
