/*
 * Computes SHA-256 digests through OpenSSL's EVP interface. Both entry points hand a feed callback
 * to one helper, which owns the context, runs init, feed and final in that order, and turns the
 * raw bytes into hex text.
 */
#include "engine/sha256.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>

namespace engine {
namespace {

using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

std::string Hex(const unsigned char* digest, unsigned int length) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += kDigits[digest[i] >> 4];
    out += kDigits[digest[i] & 0xf];
  }
  return out;
}

template <typename Feed>
std::optional<std::string> Digest(Feed feed) {
  Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  if (!feed(context.get())) return std::nullopt;
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) return std::nullopt;
  return Hex(digest.data(), length);
}

}  // namespace

std::string Sha256::Of(std::string_view bytes) {
  return Digest([&](EVP_MD_CTX* context) { return EVP_DigestUpdate(context, bytes.data(), bytes.size()) == 1; }).value_or("");
}

std::optional<std::string> Sha256::OfFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return Digest([&](EVP_MD_CTX* context) {
    std::array<char, 64 * 1024> block{};
    // The last block usually comes up short: read() then fails, but gcount() still counts bytes to
    // hash. A 70000-byte file arrives as 65536 and then 4464.
    while (in.read(block.data(), block.size()) || in.gcount() > 0) {
      if (EVP_DigestUpdate(context, block.data(), static_cast<std::size_t>(in.gcount())) != 1) return false;
    }
    // Stopping for any reason but end of file gives no digest, rather than one over part of the
    // file.
    return in.eof();
  });
}

}  // namespace engine
