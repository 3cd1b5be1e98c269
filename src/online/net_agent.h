#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/http_client.h"
#include "online/net_request.h"

// How the agent reaches the game server; read from the settings at start-up.
struct NetAgentConfig {
  std::string serverUrl;
  double connectTimeoutSeconds = 10.0;
  // A stalled server fails the request after this long, so the queue moves on.
  double totalTimeoutSeconds = 30.0;
  std::uint64_t maxReplyBytes = 1024u * 1024u;
  // Waiting requests beyond this are refused: a caller in a loop cannot grow the queue for ever.
  std::size_t maxQueuedRequests = 32;
  // Extra trust for a self-signed server; empty: the system's store.
  std::filesystem::path caFile;
};

// The one agent that talks to the game server: requests run strictly one after another in
// submission order, each reply decoded as JSON and handed to its request's handler. Stepped
// once a frame on the main thread (Frame); it owns its own HTTP client.
class NetAgent {
 public:
  // "server-url", "server-connect-timeout-seconds", "server-timeout-seconds",
  // "server-max-reply-bytes" and "server-ca-file".
  static NetAgentConfig ConfigFromSettings();
  // True for plain http to anything but this machine: the traffic can be read and changed
  // on the way, so the agent warns about it.
  static bool IsPlainHttpToOtherHost(std::string_view url);

  explicit NetAgent(NetAgentConfig config);
  ~NetAgent();
  NetAgent(const NetAgent&) = delete;
  NetAgent& operator=(const NetAgent&) = delete;

  // The live agent; none before one is created or after it is gone.
  static NetAgent* instance;

  // Starts the request at once when the agent is idle, else queues it. False when there is no
  // agent or the queue is full: the request is dropped and its handler never called.
  static bool Submit(NetRequest request);
  bool Enqueue(NetRequest request);

  bool Busy() const { return busy_; }
  std::size_t Waiting() const { return netRequests_.size(); }
  // The request's full address: its url as given, or the server's base followed directly by it.
  std::string FullAddress(const NetRequest& request) const;
  const NetAgentConfig& Config() const { return config_; }

  // One frame: the transfer moved on, and a finished one handed to its handler.
  void Frame();
  // Tools and tests with no frame to wait for: sleeps until the transfer has work, at most
  // `milliseconds`.
  void Wait(int milliseconds) { http_.Wait(milliseconds); }

 private:
  void RunRequest(NetRequest request);
  void Finish();

  NetAgentConfig config_;
  engine::HttpClient http_;
  std::deque<NetRequest> netRequests_;
  std::optional<NetRequest> running_;
  std::shared_ptr<engine::HttpRequest> transfer_;
  bool busy_ = false;
};
