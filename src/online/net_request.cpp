/*
 * Builds the requests for the game server. Each constructor moves its arguments into place and
 * takes the next sequence number; Init builds on the last of them to make a signed call. The
 * counter is one plain static shared by every request, so construct requests on a single thread.
 */
#include "online/net_request.h"

#include "profile/save_load.h"

std::int32_t NetRequest::requestCounter = 0;

NetRequest::NetRequest(std::string url) : url(std::move(url)) { TakeId(); }

NetRequest::NetRequest(std::string url, NetRequestDelegate handler)
    : url(std::move(url)), resultHandler(std::move(handler)) {
  TakeId();
}

NetRequest::NetRequest(std::string url, bool overrideUrl, NetRequestDelegate handler)
    : overrideUrl(overrideUrl), url(std::move(url)), resultHandler(std::move(handler)) {
  TakeId();
}

NetRequest::NetRequest(std::string url, Form form) : url(std::move(url)), postData(std::move(form)) { TakeId(); }

NetRequest::NetRequest(std::string url, Form form, NetRequestDelegate handler)
    : url(std::move(url)), postData(std::move(form)), resultHandler(std::move(handler)) {
  TakeId();
}

NetRequest::NetRequest(std::string url, Form form, NetRequestDelegate handler, Headers headers)
    : headers(std::move(headers)), url(std::move(url)), postData(std::move(form)), resultHandler(std::move(handler)) {
  TakeId();
}

// Only the constructors call this, so a copied or moved request keeps the id it had. The first id
// is 0, and 2147483647 is followed by -2147483648, so a later request may have the smaller id.
void NetRequest::TakeId() {
  requestId = requestCounter;
  // Wraps rather than overflowing after two billion requests.
  requestCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(requestCounter) + 1u);
}

NetRequest::Form NetRequest::DataForm(std::string jsonText) { return {{std::string(kDataField), std::move(jsonText)}}; }

std::string NetRequest::AuthenticationDigest(std::string_view body, std::string_view salt) {
  std::string signedText(body);
  signedText.append(salt);
  return SaveLoad::CheckState(signedText);
}

NetRequest NetRequest::Init(std::string_view languageCode, std::string_view salt, NetRequestDelegate handler) {
  // Serialised once and used for both the digest and the form, so the signature covers exactly the
  // text that is sent.
  const std::string body = engine::WriteJson(engine::Json{{"lang", std::string(languageCode)}});
  Headers headers{{std::string(kAuthenticationHeader), AuthenticationDigest(body, salt)}};
  return NetRequest("/init", DataForm(body), std::move(handler), std::move(headers));
}
