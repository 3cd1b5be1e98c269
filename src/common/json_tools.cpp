/*
 * Reads numbers leniently from decoded JSON: Member gives a pointer or null, and both readers take
 * null as absent, so a lookup can be passed straight in.
 */
#include "common/json_tools.h"

#include "common/kx.h"

std::int32_t JSONTools::ReadInt(const engine::Json* value) {
  if (value == nullptr) return 0;
  if (value->is_number_integer()) {
    // Signed or unsigned, keep the low 32 bits, as a 64-bit-to-32-bit cast would.
    const auto bits = value->is_number_unsigned() ? value->get<std::uint64_t>()
                                                  : static_cast<std::uint64_t>(value->get<std::int64_t>());
    // For example, 4294967301 (2^32 + 5) gives 5, and 4294967295 gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
  }
  return 0;
}

double JSONTools::ReadDouble(const engine::Json* value) {
  if (value == nullptr) {
    KX::LOG("Hm.");
    return 0.0;
  }
  // Tested before the general integer case, which unsigned values also pass; reading them as
  // signed would turn those above the int64 range negative.
  if (value->is_number_unsigned()) return static_cast<double>(value->get<std::uint64_t>());
  if (value->is_number_integer()) return static_cast<double>(value->get<std::int64_t>());
  if (value->is_number_float()) return value->get<double>();
  KX::LOG("Hm.2");
  return 0.0;
}

const engine::Json* JSONTools::Member(const engine::Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}
