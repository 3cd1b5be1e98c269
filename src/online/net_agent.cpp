/*
 * Runs the game server's requests one at a time and gives each reply, parsed as JSON, to the
 * request's handler. Submit passes a request to the shared instance, which starts it at once when
 * idle and otherwise queues it up to a limit. Frame has to be called regularly: it polls the
 * transfer and, when that is done, lets Finish call the handler and start the next request. busy_
 * stays up from the first start until the queue is empty.
 */
#include "online/net_agent.h"

#include <array>

#include "common/kx.h"
#include "profile/settings.h"

NetAgent* NetAgent::instance = nullptr;

namespace {

// Reading the host out of "http://host[:port]/..." is enough to tell this machine from others.
std::string_view HostOf(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  // Drops any user part, which would otherwise be read as the host. The path is already cut off,
  // so an @ further along the address does not matter.
  if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  // An IPv6 host contains colons itself, so it is taken up to its bracket: "[::1]:8080" gives
  // "[::1]", where the port split below would give "[".
  if (!rest.empty() && rest.front() == '[') return rest.substr(0, rest.find(']') + 1);
  return rest.substr(0, rest.find(':'));
}

}  // namespace

NetAgentConfig NetAgent::ConfigFromSettings() {
  NetAgentConfig config;
  config.serverUrl = Settings::GetString("server-url", "");
  config.connectTimeoutSeconds = Settings::GetFloat("server-connect-timeout-seconds", 10.0f);
  config.totalTimeoutSeconds = Settings::GetFloat("server-timeout-seconds", 30.0f);
  const int cap = Settings::GetInt("server-max-reply-bytes", 1024 * 1024);
  // A cap of zero or less is ignored and the config's own default stays; cast to unsigned, a
  // negative one would become a huge limit.
  if (cap > 0) config.maxReplyBytes = static_cast<std::uint64_t>(cap);
  config.caFile = Settings::GetString("server-ca-file", "");
  return config;
}

bool NetAgent::IsPlainHttpToOtherHost(std::string_view url) {
  if (url.rfind("http://", 0) != 0) return false;
  static constexpr std::array<std::string_view, 3> kThisMachine = {"127.0.0.1", "localhost", "[::1]"};
  const std::string_view host = HostOf(url);
  for (const auto local : kThisMachine) {
    if (host == local) return false;
  }
  return true;
}

NetAgent::NetAgent(NetAgentConfig config) : config_(std::move(config)) {
  if (config_.connectTimeoutSeconds <= 0.0) config_.connectTimeoutSeconds = 10.0;
  if (config_.totalTimeoutSeconds <= 0.0) config_.totalTimeoutSeconds = 30.0;
  if (IsPlainHttpToOtherHost(config_.serverUrl)) {
    KX::WARN("[NetAgent] server-url {0} is plain http to another machine: requests and replies travel unprotected",
             config_.serverUrl);
  }
  if (instance == nullptr) instance = this;
}

NetAgent::~NetAgent() {
  if (instance == this) instance = nullptr;
}

bool NetAgent::Submit(NetRequest request) {
  if (instance == nullptr) return false;
  return instance->Enqueue(std::move(request));
}

// True means the request was started or queued, not that it succeeded; the outcome reaches the
// handler. On false the handler is not called, so the caller has to undo its own loading state.
bool NetAgent::Enqueue(NetRequest request) {
  if (!busy_) {
    RunRequest(std::move(request));
    return true;
  }
  if (netRequests_.size() >= config_.maxQueuedRequests) {
    KX::WARN("[NetAgent] {0} requests already waiting; {1} dropped", netRequests_.size(), request.url);
    return false;
  }
  netRequests_.push_back(std::move(request));
  return true;
}

std::string NetAgent::FullAddress(const NetRequest& request) const {
  // The two strings are joined as they are, so the separating slash comes from the request, as in
  // "/leaderboards".
  return request.overrideUrl ? request.url : config_.serverUrl + request.url;
}

void NetAgent::RunRequest(NetRequest request) {
  busy_ = true;
  engine::HttpRequestSettings settings;
  settings.url = FullAddress(request);
  if (request.postData) {
    settings.method = engine::HttpMethod::PostForm;
    settings.formFields = *request.postData;
    if (request.headers) settings.headers = *request.headers;
  }
  settings.connectTimeoutSeconds = config_.connectTimeoutSeconds;
  settings.totalTimeoutSeconds = config_.totalTimeoutSeconds;
  settings.maxBodyBytes = config_.maxReplyBytes;
  // Server calls never move: a redirect is a failure like any other odd reply.
  settings.maxRedirects = 0;
  settings.caFile = config_.caFile;
  // Kept until Finish, which needs the handler. The settings are filled in first because this move
  // empties the request.
  running_ = std::move(request);
  transfer_ = http_.Start(std::move(settings));
}

void NetAgent::Frame() {
  if (!transfer_) return;
  http_.Poll();
  if (!transfer_->IsDone()) return;
  Finish();
}

void NetAgent::Finish() {
  // Both members are emptied into locals before the handler runs, and the local pointer keeps the
  // reply alive during the call.
  const std::shared_ptr<engine::HttpRequest> transfer = std::move(transfer_);
  NetRequest request = std::move(*running_);
  running_.reset();
  bool noErrors = transfer->Succeeded() && !transfer->Body().empty();
  if (!transfer->Succeeded()) {
    KX::LOG("[NetAgent] {0} failed: {1}", request.url, transfer->Error());
  }
  if (request.resultHandler) {
    std::optional<engine::Json> results;
    if (noErrors) {
      results = engine::ParseJson(transfer->Body());
      // A body that does not parse, or is a bare JSON null, is reported like a failed transfer, so
      // noErrors comes with a non-null result.
      if (!results || results->is_null()) {
        results.reset();
        noErrors = false;
      }
    }
    // The handler is called for failures too. The JSON belongs to this call, so a handler copies
    // what it wants to keep. busy_ is still up, so a request submitted from inside it is queued
    // and can be picked up just below.
    request.resultHandler(*transfer, noErrors, results ? &*results : nullptr);
  }
  // The oldest waiting request starts in the same frame, with busy_ left up so that a new one
  // cannot overtake the queue.
  if (!netRequests_.empty()) {
    NetRequest next = std::move(netRequests_.front());
    netRequests_.pop_front();
    RunRequest(std::move(next));
  } else {
    busy_ = false;
  }
}
