/*
 * Hashes a byte string with OpenSSL's one-shot digest call and spells the result out as
 * hexadecimal text.
 */
#include "engine/md5.h"

#include <openssl/evp.h>

#include <array>

namespace engine {

std::string Md5Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // The high four bits come first, so the byte 0x3f becomes "3f".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xF];
  }
  return hex;
}

}  // namespace engine
