/*
 * Runs HTTP transfers from start to outcome on the polling thread. Start checks the settings,
 * opens the body file and hands the request to Attach, which builds a libcurl easy handle; Poll
 * then collects finished transfers and passes each to Settle. Settle either lets FollowRedirect
 * attach the next hop to the same request or detaches it, records the outcome and drops it from
 * running_. That list owns the requests while libcurl holds only raw pointers to them, so a
 * request must be detached before it leaves the list.
 */
#include "engine/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {
namespace {

std::string LowerScheme(std::string_view url) {
  const auto end = url.find("://");
  if (end == std::string_view::npos) return {};
  std::string scheme(url.substr(0, end));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

// The length 3 is given because a plain literal would end at its NUL and leave that byte
// unsearched.
bool HasLineBreakOrNul(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

// Joins escaped pairs, so {"a b", "1&2"} becomes a%20b=1%262. libcurl allocates each escaped copy,
// which curl_free must release.
std::string FormEncode(CURL* curl, const HttpRequestSettings::Pairs& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    char* n = curl_easy_escape(curl, name.data(), static_cast<int>(name.size()));
    char* v = curl_easy_escape(curl, value.data(), static_cast<int>(value.size()));
    if (!out.empty()) out += '&';
    out += n ? n : "";
    out += '=';
    out += v ? v : "";
    curl_free(n);
    curl_free(v);
  }
  return out;
}

// Rounds to the nearest millisecond: 0.0126 gives 13. Zero or less gives 0, which Attach raises to
// 1 because libcurl reads 0 as its default timeout rather than as no time.
long Milliseconds(double seconds) { return seconds <= 0.0 ? 0L : static_cast<long>(seconds * 1000.0 + 0.5); }

bool IsRedirectStatus(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

void GlobalInitOnce() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
}

}  // namespace

// libcurl calls these from inside curl_multi_perform, on the thread that polls.
struct HttpCallbacks {
  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<HttpRequest*>(user);
    // Any count other than the one offered makes libcurl end the transfer with a write error;
    // Append has then set the flag that tells Settle why.
    return request->Append(data, size * count) ? size * count : 0;
  }
  static int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* request = static_cast<HttpRequest*>(user);
    if (total > 0) request->announcedBytes_ = static_cast<std::uint64_t>(total);
    return 0;
  }
};

HttpClient& HttpClient::Shared() {
  static HttpClient client;
  return client;
}

HttpClient::HttpClient() {
  GlobalInitOnce();
  multi_ = curl_multi_init();
}

// Abort takes each request out of running_, which ends the loop, and the easy handles must be gone
// before the multi handle is cleaned up.
HttpClient::~HttpClient() {
  while (!running_.empty()) Abort(*running_.back());
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

bool HttpClient::IsHttpOrHttps(std::string_view url) {
  const std::string scheme = LowerScheme(url);
  return scheme == "http" || scheme == "https";
}

bool HttpClient::MayFollowRedirect(std::string_view from, std::string_view to) {
  if (!IsHttpOrHttps(from) || !IsHttpOrHttps(to)) return false;
  return !(LowerScheme(from) == "https" && LowerScheme(to) == "http");
}

std::shared_ptr<HttpRequest> HttpClient::Start(HttpRequestSettings settings) {
  auto request = std::make_shared<HttpRequest>(std::move(settings));
  const HttpRequestSettings& asked = request->Settings();
  if (!IsHttpOrHttps(asked.url) || HasLineBreakOrNul(asked.url)) {
    request->Finish(HttpRequestState::Failed, HttpFailure::BadRequest, "only http and https addresses are fetched");
    return request;
  }
  for (const auto& [name, value] : asked.headers) {
    if (HasLineBreakOrNul(name) || HasLineBreakOrNul(value) || name.find(':') != std::string::npos) {
      request->Finish(HttpRequestState::Failed, HttpFailure::BadRequest, "header " + name + " is not a single line");
      return request;
    }
  }
  if (!request->OpenSink()) {
    request->Finish(HttpRequestState::Failed, HttpFailure::File, "could not open " + asked.bodyFile.string());
    return request;
  }
  running_.push_back(request);
  if (!Attach(*request)) {
    running_.pop_back();
    request->Finish(HttpRequestState::Failed, HttpFailure::Transport, "could not start the transfer");
  }
  return request;
}

bool HttpClient::Attach(HttpRequest& request) {
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  const HttpRequestSettings& asked = request.settings_;
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - request.startedAt_).count();
  // One time budget covers every hop: with 30 s allowed and 12.5 s spent, the next hop gets 17500
  // ms.
  const long remaining = Milliseconds(asked.totalTimeoutSeconds - elapsed);

  curl_easy_setopt(curl, CURLOPT_URL, request.currentUrl_.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);  // each hop is checked in FollowRedirect
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!asked.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, asked.caFile.c_str());
  // A status of 400 or more then ends with CURLE_HTTP_RETURNED_ERROR instead of delivering the
  // error page as a body.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, Milliseconds(asked.connectTimeoutSeconds)));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(1L, remaining));
  // This refuses a reply by its announced length; Append counts the bytes that really arrive, for
  // replies that announce none.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(asked.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpCallbacks::Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &request);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpCallbacks::Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &request);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, request.curlError_.data());
  curl_easy_setopt(curl, CURLOPT_PRIVATE, &request);

  curl_slist* headers = nullptr;
  for (const auto& [name, value] : asked.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (asked.method == HttpMethod::PostForm) {
    // libcurl does not copy POSTFIELDS, so the encoded body lives in the request for as long as
    // the handle needs it.
    request.postBody_ = FormEncode(curl, asked.formFields);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.postBody_.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.postBody_.c_str());
  }

  // Stored before the add, so that Detach can release both if it fails.
  request.handle_ = curl;
  request.headerList_ = headers;
  request.client_ = this;
  request.curlError_[0] = '\0';
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), curl) != CURLM_OK) {
    Detach(request);
    return false;
  }
  return true;
}

// The header list is freed after the handle that uses it, and the cleared pointers make a second
// call harmless.
void HttpClient::Detach(HttpRequest& request) {
  if (request.handle_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request.handle_));
    curl_easy_cleanup(static_cast<CURL*>(request.handle_));
  }
  curl_slist_free_all(static_cast<curl_slist*>(request.headerList_));
  request.handle_ = nullptr;
  request.headerList_ = nullptr;
}

void HttpClient::Poll() {
  int stillRunning = 0;
  curl_multi_perform(static_cast<CURLM*>(multi_), &stillRunning);
  // Finished transfers are gathered first, because Settle removes and adds handles and a message
  // does not outlive its handle's removal.
  std::vector<std::pair<HttpRequest*, CURLcode>> finished;
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    HttpRequest* request = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
    if (request) finished.emplace_back(request, message->data.result);
  }
  for (const auto& [request, code] : finished) Settle(*request, code);
}

void HttpClient::Wait(int milliseconds) {
  int events = 0;
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, milliseconds, &events);
}

void HttpClient::Settle(HttpRequest& request, int code) {
  auto* curl = static_cast<CURL*>(request.handle_);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &request.statusCode_);
  auto state = HttpRequestState::Failed;
  auto failure = HttpFailure::None;
  std::string error = request.curlError_[0] ? request.curlError_.data() : curl_easy_strerror(static_cast<CURLcode>(code));

  // Order matters in this chain: a body over the cap and a failed file write both arrive as the
  // same libcurl write error, so the flags set by Append are tested before the remaining codes.
  if (code == CURLE_OK && IsRedirectStatus(request.statusCode_)) {
    if (FollowRedirect(request)) return;
    failure = request.failure_;
    error = request.error_;
  } else if (code == CURLE_OK) {
    state = HttpRequestState::Succeeded;
    error.clear();
  } else if (request.overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
    failure = HttpFailure::TooLarge;
    error = "the reply is larger than " + std::to_string(request.settings_.maxBodyBytes) + " bytes";
  } else if (request.fileFailed_) {
    failure = HttpFailure::File;
    error = "could not write " + request.settings_.bodyFile.string();
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    failure = HttpFailure::Timeout;
  } else if (code == CURLE_HTTP_RETURNED_ERROR) {
    failure = HttpFailure::HttpStatus;
    error = "HTTP " + std::to_string(request.statusCode_);
  } else {
    failure = HttpFailure::Transport;
  }
  Detach(request);
  request.Finish(state, failure, std::move(error));
  // Last, because this may drop the final reference and destroy the request.
  std::erase_if(running_, [&](const auto& held) { return held.get() == &request; });
}

// Returns true when the next hop is under way; otherwise leaves the reason in the request.
bool HttpClient::FollowRedirect(HttpRequest& request) {
  char* location = nullptr;
  // libcurl resolves a relative location to a full address here, so the scheme check works on it;
  // the text belongs to the handle and is copied before Detach.
  curl_easy_getinfo(static_cast<CURL*>(request.handle_), CURLINFO_REDIRECT_URL, &location);
  const std::string next = location ? location : "";
  const auto refuse = [&](std::string why) {
    request.failure_ = HttpFailure::RedirectRefused;
    request.error_ = std::move(why);
    return false;
  };
  if (next.empty()) return refuse("a redirect without a location");
  // With a limit of 5, the fifth redirect is followed and the sixth refused.
  if (++request.redirects_ > request.settings_.maxRedirects) return refuse("too many redirects");
  if (!MayFollowRedirect(request.currentUrl_, next)) return refuse("redirect from " + request.currentUrl_ + " to " + next + " refused");
  // 301, 302 and 303 turn a form post into a plain fetch, as browsers do; 307 and 308 keep it.
  if (request.statusCode_ != 307 && request.statusCode_ != 308) request.settings_.method = HttpMethod::Get;
  // Attach overwrites handle_ and headerList_, so the old pair is released first.
  Detach(request);
  request.currentUrl_ = next;
  request.RestartBody();
  if (!Attach(request)) return refuse("could not follow the redirect to " + next);
  return true;
}

void HttpClient::Abort(HttpRequest& request) {
  // Detaching first ends the callbacks before Finish closes the file they write to.
  Detach(request);
  request.Finish(HttpRequestState::Failed, HttpFailure::Aborted, "aborted");
  std::erase_if(running_, [&](const auto& held) { return held.get() == &request; });
}

}  // namespace engine
