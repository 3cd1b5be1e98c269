/*
 * Holds one transfer's body and outcome while the client drives it. OpenSink chooses between
 * memory and a file, Append collects what arrives, RestartBody empties it between hops, and Finish
 * closes the file and sets the final state. Finish also clears client_, so that a later Abort does
 * nothing.
 */
#include "engine/http_request.h"

#include <unistd.h>

#include <system_error>

#include "engine/http_client.h"

namespace engine {

// settings_ is declared before currentUrl_, so the move is complete when the address is read from
// it.
HttpRequest::HttpRequest(HttpRequestSettings settings)
    : settings_(std::move(settings)), currentUrl_(settings_.url), startedAt_(std::chrono::steady_clock::now()) {}

HttpRequest::~HttpRequest() {
  if (file_) std::fclose(file_);
}

float HttpRequest::Progress() const {
  if (state_ == HttpRequestState::Succeeded) return 1.0f;
  if (announcedBytes_ == 0) return 0.0f;
  const double share = static_cast<double>(bytesReceived_) / static_cast<double>(announcedBytes_);
  return static_cast<float>(share > 1.0 ? 1.0 : share);
}

void HttpRequest::Abort() {
  if (IsDone() || !client_) return;
  client_->Abort(*this);
}

bool HttpRequest::OpenSink() {
  if (settings_.bodyFile.empty()) return true;
  file_ = std::fopen(settings_.bodyFile.c_str(), "wb");
  return file_ != nullptr;
}

bool HttpRequest::Append(const char* data, std::size_t size) {
  // The cap is inclusive: with 100 allowed and 90 received, 10 more bytes fit and 11 do not.
  if (bytesReceived_ + size > settings_.maxBodyBytes) {
    overCap_ = true;
    return false;
  }
  bytesReceived_ += size;
  if (!file_) {
    body_.append(data, size);
    return true;
  }
  if (std::fwrite(data, 1, size, file_) != size) {
    fileFailed_ = true;
    return false;
  }
  return true;
}

// A redirect's own body is not the answer: the next hop starts from nothing.
void HttpRequest::RestartBody() {
  body_.clear();
  bytesReceived_ = 0;
  announcedBytes_ = 0;
  // Buffered bytes are flushed first or they would land in the file after the cut; the seek avoids
  // a gap at its start.
  if (file_ && (std::fflush(file_) != 0 || ::ftruncate(::fileno(file_), 0) != 0 || std::fseek(file_, 0, SEEK_SET) != 0)) {
    fileFailed_ = true;
  }
}

void HttpRequest::Finish(HttpRequestState state, HttpFailure failure, std::string error) {
  if (file_) {
    // The bytes are on disk before anyone renames the file into place.
    const bool flushed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    // Only a success is turned into a failure here; an earlier failure keeps its own reason.
    if (state == HttpRequestState::Succeeded && !(flushed && closed)) {
      state = HttpRequestState::Failed;
      failure = HttpFailure::File;
      error = "could not write " + settings_.bodyFile.string();
    }
  }
  if (state == HttpRequestState::Failed) {
    // A half body must never pass for a whole one.
    body_.clear();
    std::error_code ec;
    if (!settings_.bodyFile.empty()) std::filesystem::remove(settings_.bodyFile, ec);
  }
  state_ = state;
  failure_ = failure;
  error_ = std::move(error);
  client_ = nullptr;
}

}  // namespace engine
