#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/http_request.h"
#include "engine/json.h"

// Called once when a request has finished: the transfer, whether it went through with a
// decodable reply, and the decoded reply (none when noErrors is false). The agent ignores
// what it returns.
using NetRequestDelegate =
    std::function<bool(const engine::HttpRequest& request, bool noErrors, const engine::Json* results)>;

// One call to the game server, queued on the agent until it has run.
class NetRequest {
 public:
  using Form = engine::HttpRequestSettings::Pairs;
  using Headers = engine::HttpRequestSettings::Pairs;

  static constexpr std::string_view kDataField = "data";
  static constexpr std::string_view kAuthenticationHeader = "X_AUTHENTICATION";

  explicit NetRequest(std::string url);
  NetRequest(std::string url, NetRequestDelegate handler);
  NetRequest(std::string url, bool overrideUrl, NetRequestDelegate handler);
  NetRequest(std::string url, Form form);
  NetRequest(std::string url, Form form, NetRequestDelegate handler);
  NetRequest(std::string url, Form form, NetRequestDelegate handler, Headers headers);

  // The form every call sends: the single field "data" carrying the JSON text.
  static Form DataForm(std::string jsonText);
  // The signature of a body: the envelope digest of the text followed by the salt.
  static std::string AuthenticationDigest(std::string_view body, std::string_view salt);
  // POST "/init" with {"lang": code}, signed with the salt.
  static NetRequest Init(std::string_view languageCode, std::string_view salt, NetRequestDelegate handler);

  bool overrideUrl = false;
  std::optional<Headers> headers;
  std::string url;
  std::optional<Form> postData;
  NetRequestDelegate resultHandler;
  std::int32_t requestId = 0;

  // Sequence numbers of constructed requests.
  static std::int32_t requestCounter;

 private:
  void TakeId();
};
