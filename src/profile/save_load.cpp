/*
 * Signs a payload by hashing its JSON text plus the salt, and verifies an envelope by computing
 * that digest again.
 */
#include "profile/save_load.h"

#include "engine/md5.h"
#include "profile/profile_storage.h"

std::string SaveLoad::CheckState(std::string_view text) {
  std::string digest = engine::Md5Hex(text);
  // Left-padding keeps the length at 32, so digests compare as plain text.
  if (digest.size() < 32) digest.insert(0, 32 - digest.size(), '0');
  return digest;
}

std::string SaveLoad::DigestOf(const engine::Json& data, std::string_view salt) {
  std::string text = engine::WriteJson(data);
  text.append(salt);
  return CheckState(text);
}

engine::Json SaveLoad::SaveWithSalt(const engine::Json& data, std::string_view salt) {
  engine::Json envelope = engine::Json::object();
  envelope["hash"] = DigestOf(data, salt);
  envelope["data"] = data;
  return envelope;
}

engine::Json SaveLoad::Save(const engine::Json& data) { return SaveWithSalt(data, ProfileStorage::SaveSalt()); }

bool SaveLoad::Load(const engine::Json* envelope) {
  if (envelope == nullptr || !envelope->is_object()) return false;
  const auto hash = envelope->find("hash");
  const auto data = envelope->find("data");
  if (hash == envelope->end() || !hash->is_string() || data == envelope->end()) return false;
  // The payload is written out again before hashing, so a file's spacing does not matter, but a
  // change in the JSON writer's output would invalidate existing envelopes.
  return hash->get_ref<const std::string&>() == DigestOf(*data, ProfileStorage::SaveSalt());
}
