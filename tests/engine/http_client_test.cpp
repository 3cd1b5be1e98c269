/*
 * Runs the HTTP client against a real server on the loopback address and checks bodies, failures,
 * redirects, limits, body files, aborting and timeouts. Get builds the settings for a route, Fetch
 * starts the request, and Finish polls the client until it is done. Refused requests and the abort
 * are checked without Finish, because their outcome must be there at once. The server answers on
 * other threads, and the release_ flag lets a test hold back the end of a slow answer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>

#include "engine/files.h"
#include "engine/http_client.h"
#include "support/loopback_server.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A loopback server with the routes every case below reaches, and a client polled as a
// frame would poll it.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& http = server_.server();
    http.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    http.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    http.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // Sends the received header back as the body, so a test can see what the client really sent.
    http.Get("/header", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("X_AUTHENTICATION"), "text/plain");
    });
    // Returns the content type and raw body joined by "|", so one comparison covers both.
    http.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    http.Get("/to-hello", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    http.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    http.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/x"); });
    http.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    http.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(4096, 'b'), "text/plain"); });
    // No length announced: the cap has to be kept while the bytes arrive.
    http.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // Sends 1024 bytes per call until the offset reaches 64 KiB, far beyond the 10000-byte cap
      // used with this route.
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 64 * 1024) {
          sink.done();
          return true;
        }
        const std::string chunk(1024, 'c');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // Announces 1000 bytes, sends 10 and then waits until the test lets it go.
    http.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "application/octet-stream", [this](size_t offset, size_t, httplib::DataSink& sink) {
        // The first call sends the 10 bytes; the next one waits for release_ or for the server to
        // stop. Returning false then gives up the response, since the remaining 990 bytes never
        // come.
        if (offset == 0) return sink.write("0123456789", 10);
        while (!release_ && server_.server().is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return false;
      });
    });
    // Started only after the routes are in place, so no request can meet a half-filled table.
    server_.Start();
    folder_ = fs::temp_directory_path() / ("ambertrail_http_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Set before the server stops, so that a /slow handler still waiting can return. The folder is
    // removed last.
    release_ = true;
    server_.Stop();
    fs::remove_all(folder_);
  }

  HttpRequestSettings Get(const std::string& path) {
    HttpRequestSettings settings;
    settings.url = server_.Url(path);
    // Ends a stuck transfer with a timeout failure; tests that need a shorter limit overwrite it.
    settings.totalTimeoutSeconds = 20.0;
    return settings;
  }
  // Polls until the request is done; a generous bound keeps a broken client from hanging.
  void Finish(HttpRequest& request) {
    for (int i = 0; i < 20000 && !request.IsDone(); ++i) {
      client_.Poll();
      // Checked again because the poll may just have finished the request, and then there is
      // nothing to wait for.
      if (!request.IsDone()) client_.Wait(1);
    }
    // A fatal assertion leaves only this helper. The calling test goes on and still receives the
    // request from Fetch.
    ASSERT_TRUE(request.IsDone());
  }
  // Takes the settings by value, so a test can change its own copy and fetch again.
  std::shared_ptr<HttpRequest> Fetch(HttpRequestSettings settings) {
    auto request = client_.Start(std::move(settings));
    Finish(*request);
    return request;
  }

  LoopbackServer server_;
  HttpClient client_;
  fs::path folder_;
  // Atomic because the test thread writes it while a server thread reads it.
  std::atomic<bool> release_{false};
};

TEST_F(HttpClientTest, AGetKeepsTheBodyAndSendsTheHeaders) {
  auto hello = Fetch(Get("/hello"));
  EXPECT_TRUE(hello->Succeeded()) << hello->Error();
  EXPECT_EQ(hello->StatusCode(), 200);
  EXPECT_EQ(hello->Body(), "hello");
  EXPECT_FLOAT_EQ(hello->Progress(), 1.0f);

  auto settings = Get("/header");
  settings.headers = {{"X_AUTHENTICATION", "token 42"}};
  EXPECT_EQ(Fetch(settings)->Body(), "token 42");
  // Both requests are over, so the client must hold no transfer any more.
  EXPECT_TRUE(client_.Idle());
}

TEST_F(HttpClientTest, AFormPostIsFormEncoded) {
  auto settings = Get("/form");
  settings.method = HttpMethod::PostForm;
  settings.formFields = {{"name", "Ambér & co"}, {"n", "1=2"}};
  auto request = Fetch(settings);
  ASSERT_TRUE(request->Succeeded()) << request->Error();
  // The é is two UTF-8 bytes and becomes %C3%A9, and a space becomes %20, not a plus sign.
  // Encoding "&" and "=" inside values keeps them apart from the separators between fields.
  EXPECT_EQ(request->Body(), "application/x-www-form-urlencoded|name=Amb%C3%A9r%20%26%20co&n=1%3D2");
}

// Every way a transfer can go wrong is a failure with its reason, and never a body.
TEST_F(HttpClientTest, FailuresAreReportedWithTheirReason) {
  struct Case {
    std::string path;
    std::uint64_t cap;
    HttpFailure failure;
  };
  // /big announces 4096 bytes against a cap of 1000, while /big-chunked announces no length and
  // has to be stopped as it passes 10000. The other caps are wide enough to leave the status or
  // redirect as the reason.
  const Case cases[] = {
      {"/missing", 1024, HttpFailure::HttpStatus},
      {"/broken", 1024, HttpFailure::HttpStatus},
      {"/to-ftp", 1024, HttpFailure::RedirectRefused},
      {"/to-file", 1024, HttpFailure::RedirectRefused},
      {"/loop", 1024, HttpFailure::RedirectRefused},
      {"/big", 1000, HttpFailure::TooLarge},
      {"/big-chunked", 10000, HttpFailure::TooLarge},
  };
  for (const Case& c : cases) {
    auto settings = Get(c.path);
    settings.maxBodyBytes = c.cap;
    auto request = Fetch(settings);
    EXPECT_EQ(request->State(), HttpRequestState::Failed) << c.path;
    EXPECT_EQ(request->Failure(), c.failure) << c.path << ": " << request->Error();
    EXPECT_FALSE(request->Error().empty()) << c.path;
    EXPECT_TRUE(request->Body().empty()) << c.path;
  }
  auto missing = Fetch(Get("/missing"));
  EXPECT_EQ(missing->StatusCode(), 404);
  EXPECT_EQ(missing->Error(), "HTTP 404");
}

TEST_F(HttpClientTest, NobodyListeningIsATransportFailure) {
  LoopbackServer gone;
  gone.Start();
  // Taken while the server is running, then used after it has stopped, so the address is well
  // formed but has no listener.
  const std::string url = gone.Url("/hello");
  gone.Stop();
  HttpRequestSettings settings;
  settings.url = url;
  EXPECT_EQ(Fetch(settings)->Failure(), HttpFailure::Transport);
}

// https is TLS or nothing: a server that cannot speak it is a failure, never a plain fetch.
TEST_F(HttpClientTest, HttpsToAPlainServerFailsInsteadOfFallingBack) {
  HttpRequestSettings settings;
  // Points https at the port of the plain HTTP server, which cannot complete a TLS handshake.
  settings.url = "https://127.0.0.1:" + std::to_string(server_.port()) + "/hello";
  auto request = Fetch(settings);
  EXPECT_EQ(request->Failure(), HttpFailure::Transport) << request->Error();
  EXPECT_TRUE(request->Body().empty());
}

TEST_F(HttpClientTest, ARedirectWithinTheSchemeIsFollowed) {
  auto request = Fetch(Get("/to-hello"));
  ASSERT_TRUE(request->Succeeded()) << request->Error();
  EXPECT_EQ(request->Body(), "hello");
  // The route redirects to a bare path, and the final URL must be the full address it resolved to.
  EXPECT_EQ(request->FinalUrl(), server_.Url("/hello"));
}

TEST(HttpRedirectRule, NeverToAnotherSchemeAndNeverDownFromHttps) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  // Moving to another host or up from http to https is allowed. Schemes are compared without
  // regard to case, so "HTTPS" may not drop to http either. The rule expects a full URL as its
  // target and refuses a relative one.
  const Case cases[] = {
      {"http://a/x", "http://b/y", true},     {"http://a/x", "https://a/x", true},
      {"https://a/x", "https://b/y", true},   {"https://a/x", "http://a/x", false},
      {"HTTPS://a/x", "http://a/x", false},   {"http://a/x", "ftp://a/x", false},
      {"http://a/x", "file:///etc/passwd", false}, {"http://a/x", "/relative", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HttpClient::MayFollowRedirect(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST_F(HttpClientTest, OnlyHttpAndSingleLineHeadersAreSent) {
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://x", "no scheme", "http://a/\r\nHost: b"}) {
    HttpRequestSettings settings;
    settings.url = url;
    // No poll follows: the request must already have failed when Start returns.
    auto request = client_.Start(settings);
    EXPECT_EQ(request->Failure(), HttpFailure::BadRequest) << url;
  }
  auto settings = Get("/header");
  // A line break inside a value would end this header and begin another one, so the whole request
  // is refused.
  settings.headers = {{"X_AUTHENTICATION", "a\r\nX-Other: b"}};
  EXPECT_EQ(client_.Start(settings)->Failure(), HttpFailure::BadRequest);
  EXPECT_TRUE(client_.Idle());
}

TEST_F(HttpClientTest, ABodyFileHoldsTheWholeBodyOrIsRemoved) {
  auto settings = Get("/big");
  settings.bodyFile = folder_ / "big.part";
  auto whole = Fetch(settings);
  ASSERT_TRUE(whole->Succeeded()) << whole->Error();
  // With a body file set, the bytes go to the file and Body stays empty.
  EXPECT_TRUE(whole->Body().empty());
  EXPECT_EQ(Files::Read(settings.bodyFile), std::string(4096, 'b'));

  // The same file still holds the body of the first fetch. After the failure it must be gone, with
  // neither old nor partial contents left.
  settings.url = server_.Url("/big-chunked");
  settings.maxBodyBytes = 10000;
  EXPECT_EQ(Fetch(settings)->Failure(), HttpFailure::TooLarge);
  EXPECT_FALSE(fs::exists(settings.bodyFile));

  // The client does not create the folder for a body file, so Start fails at once.
  settings.bodyFile = folder_ / "no-such-folder" / "x.part";
  EXPECT_EQ(client_.Start(settings)->Failure(), HttpFailure::File);
}

// A stalled transfer shows what arrived, stops at once when aborted, and leaves no file.
TEST_F(HttpClientTest, ASlowTransferReportsProgressAndCanBeAborted) {
  auto settings = Get("/slow");
  settings.bodyFile = folder_ / "slow.part";
  auto request = client_.Start(settings);
  // Stops polling as soon as the first 10 bytes are in; the bound on the rounds ends the loop if
  // they never arrive.
  for (int i = 0; i < 20000 && request->BytesReceived() < 10; ++i) {
    client_.Poll();
    client_.Wait(1);
  }
  ASSERT_EQ(request->BytesReceived(), 10u);
  EXPECT_FALSE(request->IsDone());
  // 10 of the 1000 announced bytes gives 0.01.
  EXPECT_NEAR(request->Progress(), 0.01f, 1e-6);
  request->Abort();
  // Read without another poll: the abort sets the failure, frees the client and removes the
  // partial file by itself.
  EXPECT_EQ(request->Failure(), HttpFailure::Aborted);
  EXPECT_TRUE(client_.Idle());
  EXPECT_FALSE(fs::exists(settings.bodyFile));
  request->Abort();  // a second abort changes nothing
  EXPECT_EQ(request->Failure(), HttpFailure::Aborted);
}

TEST_F(HttpClientTest, AStalledTransferTimesOut) {
  auto settings = Get("/slow");
  // The server holds the answer back until TearDown, so only this limit can end the request.
  settings.totalTimeoutSeconds = 0.3;
  auto request = Fetch(settings);
  EXPECT_EQ(request->Failure(), HttpFailure::Timeout) << request->Error();
}

}  // namespace
}  // namespace engine
