#pragma once

#include <string>
#include <string_view>

#include "engine/json.h"

// The signed envelope {"hash", "data"} around the save file and every signed data file.
// The digest covers the payload as the JSON writer writes it, followed by the salt.
class SaveLoad {
 public:
  // A new envelope around `data`, signed with the configured salt.
  static engine::Json Save(const engine::Json& data);
  // True when the envelope is an object with a string "hash" and a "data" member whose
  // digest equals the hash exactly (upper-case digits fail).
  static bool Load(const engine::Json* envelope);
  static bool Load(const engine::Json& envelope) { return Load(&envelope); }
  // 32 lowercase hexadecimal digits of the MD5 digest of the text (no salt added).
  static std::string CheckState(std::string_view text);

  // The digest of a payload with an explicit salt; the tools and tests sign through it.
  static std::string DigestOf(const engine::Json& data, std::string_view salt);
  static engine::Json SaveWithSalt(const engine::Json& data, std::string_view salt);
};
