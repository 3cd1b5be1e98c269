#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/http_request.h"

namespace engine {

// The engine's HTTP service: transfers run side by side on one libcurl multi handle and
// advance only when Poll is called, once a frame on the main thread. No thread is started.
//
// Always: http and https only; redirects followed by hand, each hop checked (never to
// another scheme, never from https down to http); peer and host verification stay on.
class HttpClient {
 public:
  static HttpClient& Shared();

  HttpClient();
  ~HttpClient();  // aborts every transfer still running
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a transfer. A request that cannot start is returned already Failed.
  std::shared_ptr<HttpRequest> Start(HttpRequestSettings settings);

  // Moves every running transfer on without waiting, and settles the finished ones.
  void Poll();
  // Sleeps until a transfer has something to do, at most `milliseconds` (tools and tests
  // that have no frame to wait for).
  void Wait(int milliseconds);
  bool Idle() const { return running_.empty(); }

  static bool IsHttpOrHttps(std::string_view url);
  // Whether a redirect from `from` to `to` may be followed.
  static bool MayFollowRedirect(std::string_view from, std::string_view to);

 private:
  friend class HttpRequest;

  bool Attach(HttpRequest& request);
  void Detach(HttpRequest& request);
  void Settle(HttpRequest& request, int curlCode);
  bool FollowRedirect(HttpRequest& request);
  void Abort(HttpRequest& request);

  void* multi_ = nullptr;  // CURLM
  std::vector<std::shared_ptr<HttpRequest>> running_;
};

}  // namespace engine
