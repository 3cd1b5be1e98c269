#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/http_request_settings.h"

namespace engine {

class HttpClient;

enum class HttpRequestState { Running, Succeeded, Failed };

// Why a transfer failed; None while it runs and after it succeeded.
enum class HttpFailure {
  None,
  BadRequest,        // not http(s), or a header carrying a line break
  Transport,         // could not connect, reset, TLS refused the peer
  Timeout,
  HttpStatus,        // the server answered 400 or above
  TooLarge,          // the body went past maxBodyBytes
  RedirectRefused,   // to another scheme, from https to http, or too many hops
  File,              // the body file could not be written
  Aborted,
};

// One transfer, started by HttpClient and advanced by its Poll. The caller holds it
// through a shared pointer and reads the outcome once IsDone.
class HttpRequest {
 public:
  explicit HttpRequest(HttpRequestSettings settings);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  const HttpRequestSettings& Settings() const { return settings_; }
  HttpRequestState State() const { return state_; }
  bool IsDone() const { return state_ != HttpRequestState::Running; }
  bool Succeeded() const { return state_ == HttpRequestState::Succeeded; }
  HttpFailure Failure() const { return failure_; }
  const std::string& Error() const { return error_; }
  long StatusCode() const { return statusCode_; }
  // The address the body finally came from, after redirects.
  const std::string& FinalUrl() const { return currentUrl_; }
  // The body, when no body file was named.
  const std::string& Body() const { return body_; }
  std::uint64_t BytesReceived() const { return bytesReceived_; }
  // Received share of the announced length, 0 when the server announced none.
  float Progress() const;

  // Stops the transfer now; the request then reports Failed with HttpFailure::Aborted.
  // Nothing happens once it is done.
  void Abort();

 private:
  friend class HttpClient;
  friend struct HttpCallbacks;

  bool OpenSink();
  bool Append(const char* data, std::size_t size);
  void RestartBody();
  void Finish(HttpRequestState state, HttpFailure failure, std::string error);

  HttpRequestSettings settings_;
  HttpClient* client_ = nullptr;  // cleared when the transfer leaves the client
  void* handle_ = nullptr;        // the CURL easy handle while attached
  void* headerList_ = nullptr;    // curl_slist
  std::string postBody_;
  std::string currentUrl_;
  int redirects_ = 0;
  std::chrono::steady_clock::time_point startedAt_;

  HttpRequestState state_ = HttpRequestState::Running;
  HttpFailure failure_ = HttpFailure::None;
  std::string error_;
  long statusCode_ = 0;
  std::string body_;
  std::FILE* file_ = nullptr;
  std::uint64_t bytesReceived_ = 0;
  std::uint64_t announcedBytes_ = 0;
  bool overCap_ = false;
  bool fileFailed_ = false;
  std::array<char, 256> curlError_{};  // CURL_ERROR_SIZE
};

}  // namespace engine
