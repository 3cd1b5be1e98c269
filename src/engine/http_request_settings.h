#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, PostForm };

// What one transfer asks for. The defaults suit a small reply; downloads raise the cap
// and name a file to stream into.
struct HttpRequestSettings {
  using Pairs = std::vector<std::pair<std::string, std::string>>;

  std::string url;  // http:// or https:// only
  HttpMethod method = HttpMethod::Get;
  Pairs headers;     // sent as "name: value"
  Pairs formFields;  // PostForm only, sent form-encoded
  // Empty keeps the body in memory; otherwise the body is written here as it arrives and
  // the file is removed again when the transfer fails.
  std::filesystem::path bodyFile;
  double connectTimeoutSeconds = 15.0;
  double totalTimeoutSeconds = 120.0;  // over every hop of the redirects together
  std::uint64_t maxBodyBytes = 8u * 1024u * 1024u;
  int maxRedirects = 5;
  // Extra trust for a self-signed server (a loopback one in development); empty: the system's
  // certificate store. Verification of the peer and the host stays on either way.
  std::filesystem::path caFile;
};

}  // namespace engine
