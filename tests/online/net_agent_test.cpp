/*
 * Tests the request queue between game and server: how requests are numbered, signed and
 * addressed, the order they run in, and how replies and failures reach a handler. A typical test
 * starts a local server, builds a NetAgent for its address, submits through the static
 * NetAgent::Submit and drains the agent before it looks at what the handler recorded. Submit works
 * on the current agent instance, so one has to be alive at that moment. The later tests use the
 * game server's own options for faults, certificates and salt.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files.h"
#include "online/net_agent.h"
#include "online/net_request.h"
#include "online_fixture.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"

namespace {

// Requests get 5 seconds in total unless a test lowers the limit, so an unanswered one ends as a
// failure and does not hold up the test.
NetAgentConfig ConfigFor(const std::string& serverUrl) {
  NetAgentConfig config;
  config.serverUrl = serverUrl;
  config.totalTimeoutSeconds = 5.0;
  return config;
}

// called is needed because noErrors is false both for a failed reply and for a handler that never
// ran.
struct Outcome {
  bool called = false;
  bool noErrors = false;
  bool hasResults = false;
  std::string results;
};

// The handler keeps a reference to outcome, which therefore has to live until the agent has been
// drained. The results are stored as text, so nothing depends on the JSON pointer after the call.
NetRequestDelegate Record(Outcome& outcome) {
  return [&outcome](const engine::HttpRequest&, bool noErrors, const engine::Json* results) {
    outcome = {true, noErrors, results != nullptr, results ? engine::WriteJson(*results) : ""};
    return true;
  };
}

TEST(NetRequestTest, TheHeaderIsTheEnvelopeDigestOfBodyAndSalt) {
  // The digest covers the exact text of the body, so another key order or an added space in the
  // JSON would change it. The checks below tie the same body and digest to the request that Init
  // builds.
  EXPECT_EQ(NetRequest::AuthenticationDigest(R"({"lang":"zh_CN"})", "testsalt"), "1548e1d35b16aaa6cb6b390b76313194");
  const NetRequest init = NetRequest::Init("zh_CN", "testsalt", nullptr);
  ASSERT_TRUE(init.postData && init.headers);
  EXPECT_EQ(init.url, "/init");
  EXPECT_EQ(*init.postData, (NetRequest::Form{{"data", R"({"lang":"zh_CN"})"}}));
  EXPECT_EQ(*init.headers, (NetRequest::Headers{{"X_AUTHENTICATION", "1548e1d35b16aaa6cb6b390b76313194"}}));
}

TEST(NetRequestTest, EveryConstructedRequestTakesTheNextNumber) {
  const NetRequest first("/a");
  const NetRequest second("/b", NetRequest::DataForm("{}"));
  // Both constructors draw on one counter. Only the difference is checked, since requests made by
  // earlier tests have already used up numbers.
  EXPECT_EQ(second.requestId, first.requestId + 1);
}

TEST(NetAgentTest, AddressesAreConcatenatedOrOverridden) {
  NetAgent agent(ConfigFor("http://127.0.0.1:9/api"));
  // The two parts are joined as plain text, so the slash between them comes from the request's
  // path. With the override flag the request's own address is used whole, and with an empty server
  // address only the path is left.
  EXPECT_EQ(agent.FullAddress(NetRequest("/news")), "http://127.0.0.1:9/api/news");
  EXPECT_EQ(agent.FullAddress(NetRequest("http://127.0.0.1:7/x", true, nullptr)), "http://127.0.0.1:7/x");
  NetAgent unset(ConfigFor(""));
  EXPECT_EQ(unset.FullAddress(NetRequest("/news")), "/news");
}

TEST(NetAgentTest, PlainHttpToAnotherMachineIsWarnedAbout) {
  struct Case {
    const char* url;
    bool warned;
  };
  for (const Case& c : {Case{"http://game.example.com", true}, Case{"http://127.0.0.1:8080", false},
                        Case{"http://localhost/x", false}, Case{"http://[::1]:80", false},
                        Case{"https://game.example.com", false}, Case{"http://127.0.0.1.evil.example", true},
                        Case{"http://user@game.example.com", true}}) {
    // No request is submitted here, so the warning comes from building the agent and the capture
    // has to start before that.
    LogCapture log;
    NetAgent agent(ConfigFor(c.url));
    EXPECT_EQ(log.Contains("plain http"), c.warned) << c.url;
  }
}

TEST(NetAgentTest, WithoutAnAgentSubmitRefusesAndNoHandlerRuns) {
  // This holds only if the agents of earlier tests are gone, which is why tests keep theirs as
  // locals.
  ASSERT_EQ(NetAgent::instance, nullptr);
  Outcome outcome;
  EXPECT_FALSE(NetAgent::Submit(NetRequest("/news", Record(outcome))));
  EXPECT_FALSE(outcome.called);
}

TEST(NetAgentTest, RequestsRunOneAtATimeInSubmissionOrder) {
  LoopbackServer server;
  std::vector<std::string> served;
  server.server().Get("/(\\w+)", [&](const httplib::Request& req, httplib::Response& res) {
    served.push_back(req.matches[1]);
    res.set_content(R"({"ok":1})", "application/json");
  });
  server.Start();
  NetAgent agent(ConfigFor(server.Url("")));
  std::vector<std::string> handled;
  auto note = [&](std::string name, bool submitMore) {
    return [&, name, submitMore](const engine::HttpRequest&, bool noErrors, const engine::Json*) {
      EXPECT_TRUE(noErrors) << name;
      // A request counts as running until its handler has returned. Whatever the handler submits
      // is therefore queued and not started at once.
      EXPECT_TRUE(agent.Busy());
      handled.push_back(name);
      // Submitted from inside a handler while another waits: it goes to the back.
      if (submitMore) NetAgent::Submit(NetRequest("/late", [&](const engine::HttpRequest&, bool, const engine::Json*) {
          handled.push_back("late");
          return true;
        }));
      return true;
    };
  };
  ASSERT_TRUE(NetAgent::Submit(NetRequest("/first", note("first", true))));
  ASSERT_TRUE(NetAgent::Submit(NetRequest("/second", note("second", false))));
  EXPECT_TRUE(agent.Busy());
  // The first request is already running, so only the second is counted as waiting.
  EXPECT_EQ(agent.Waiting(), 1u);
  ASSERT_TRUE(DrainAgent(agent));
  EXPECT_EQ(handled, (std::vector<std::string>{"first", "second", "late"}));
  EXPECT_EQ(served, (std::vector<std::string>{"first", "second", "late"}));
  EXPECT_FALSE(agent.Busy());
}

TEST(NetAgentTest, RepliesThatAreNotUsableReachTheHandlerAsFailures) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool noErrors;
  };
  // The agent checks the status, the size and whether there is usable JSON, and leaves the meaning
  // of responseCode to the handler. An array or a code given as text therefore passes, while null
  // fails although it is valid JSON.
  const std::vector<Case> cases = {
      {"object", 200, R"({"responseCode":200})", true},
      {"empty object", 200, "{}", true},
      {"array", 200, "[1,2]", true},
      {"code as text", 200, R"({"responseCode":"200"})", true},
      {"empty body", 200, "", false},
      {"not json", 200, "<html>", false},
      {"null", 200, "null", false},
      {"server error with a body", 500, R"({"responseCode":200})", false},
      {"not found", 404, "{}", false},
      {"oversized", 200, "{\"pad\":\"" + std::string(4096, 'x') + "\"}", false},
  };
  LoopbackServer server;
  std::size_t current = 0;
  server.server().Get("/reply", [&](const httplib::Request&, httplib::Response& res) {
    res.status = cases[current].status;
    res.set_content(cases[current].body, "application/json");
  });
  server.Start();
  NetAgentConfig config = ConfigFor(server.Url(""));
  // The oversized row has 4096 characters of padding, well past 1024, and the other bodies are far
  // below it, so only that row meets the limit.
  config.maxReplyBytes = 1024;
  NetAgent agent(config);
  // The server's route reads current by reference to pick its reply, so the index may move on only
  // after the request has been drained.
  for (current = 0; current < cases.size(); ++current) {
    Outcome outcome;
    NetAgent::Submit(NetRequest("/reply", Record(outcome)));
    ASSERT_TRUE(DrainAgent(agent));
    EXPECT_TRUE(outcome.called) << cases[current].name;
    EXPECT_EQ(outcome.noErrors, cases[current].noErrors) << cases[current].name;
    EXPECT_EQ(outcome.hasResults, cases[current].noErrors) << cases[current].name;
  }
}

TEST(NetAgentTest, ATransportErrorAndAStalledServerFailInBoundedTime) {
  // A port nothing listens on, then a server that never answers within the time-out.
  int closedPort = 0;
  {
    // The inner block ends the server before its port is used, which leaves an address that was
    // just free and now refuses connections.
    LoopbackServer gone;
    gone.Start();
    closedPort = gone.port();
  }
  GameServerOptions stall;
  stall.salt = "s";
  stall.fault = GameServerFault::Stall;
  stall.stallSeconds = 30.0;
  InProcessGameServer stalled(stall);
  for (const std::string& url : {"http://127.0.0.1:" + std::to_string(closedPort), stalled.Url()}) {
    NetAgentConfig config = ConfigFor(url);
    // The three times are kept well apart: the request gives up after 0.5 seconds, the drain after
    // 5, and the server stalls for 30. A time-out that did not work would fail the drain long
    // before the server answered.
    config.totalTimeoutSeconds = 0.5;
    NetAgent agent(config);
    Outcome outcome;
    NetAgent::Submit(NetRequest("/news", Record(outcome)));
    ASSERT_TRUE(DrainAgent(agent, 5.0)) << url;
    EXPECT_TRUE(outcome.called);
    EXPECT_FALSE(outcome.noErrors);
  }
}

TEST(NetAgentTest, TheQueueIsCapped) {
  NetAgentConfig config = ConfigFor("http://127.0.0.1:9");
  // The limit counts waiting requests and not the running one: a runs, b and c fill the two
  // places, and d is refused.
  config.maxQueuedRequests = 2;
  NetAgent agent(config);
  EXPECT_TRUE(NetAgent::Submit(NetRequest("/a")));  // runs
  EXPECT_TRUE(NetAgent::Submit(NetRequest("/b")));
  EXPECT_TRUE(NetAgent::Submit(NetRequest("/c")));
  // The capture starts after the accepted requests, so the message found belongs to the refused
  // one.
  LogCapture log;
  EXPECT_FALSE(NetAgent::Submit(NetRequest("/d")));
  EXPECT_TRUE(log.Contains("dropped"));
  // Nothing has to answer these requests. The drain only needs each of them to finish, as a
  // failure if need be.
  EXPECT_TRUE(DrainAgent(agent));
}

TEST(NetAgentTest, TheGameServerAcceptsOnlyTheSignedChallengeCall) {
  GameServerOptions options;
  options.salt = "testsalt";
  InProcessGameServer server(options);
  NetAgent agent(ConfigFor(server.Url()));
  struct Case {
    const char* salt;
    bool accepted;
  };
  // Both calls send the same body and differ only in the salt behind their digest.
  for (const Case& c : {Case{"testsalt", true}, Case{"wrongsalt", false}}) {
    Outcome outcome;
    NetAgent::Submit(NetRequest::Init("en_GB", c.salt, Record(outcome)));
    ASSERT_TRUE(DrainAgent(agent));
    EXPECT_EQ(outcome.noErrors, c.accepted) << c.salt;
    if (c.accepted) {
      EXPECT_NE(outcome.results.find("\"responseCode\":200"), std::string::npos);
    }
  }
  Outcome unsigned_;
  // The body is the one accepted above, but this constructor adds no authentication header, so the
  // server has to refuse the call.
  NetAgent::Submit(NetRequest("/init", NetRequest::DataForm(R"({"lang":"en_GB"})"), Record(unsigned_)));
  ASSERT_TRUE(DrainAgent(agent));
  EXPECT_FALSE(unsigned_.noErrors);
}

// The fault file is read at every request, so the faults switch while the server runs; a
// missing file or a name it does not know means no fault. The standings route answers with
// empty lists without a file and with a server error for a file that holds no JSON object.
TEST(NetAgentTest, TheGameServersFaultFileSwitchesFaultsBetweenRequests) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const auto folder = std::filesystem::temp_directory_path() / ("ambertrail_faults_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  GameServerOptions options;
  options.salt = "s";
  options.faultFile = folder / "fault.txt";
  options.leaderboardsFile = folder / "boards.json";
  InProcessGameServer server(options);
  NetAgent agent(ConfigFor(server.Url()));
  struct Case {
    const char* fault;  // none: no file
    const char* standings;
    bool noErrors;
    const char* replyHas;
  };
  // A line break after the fault's name does no harm, as the 500 row shows. The list [1, 2] is
  // valid JSON but no object, so it fails like the broken text. An empty replyHas is found in any
  // string, so those rows check only noErrors.
  const Case cases[] = {
      {nullptr, R"({"topScores": [], "topDistances": []})", true, "\"responseCode\":200"},
      {"500\n", R"({"topScores": [], "topDistances": []})", false, ""},
      {"garbage", R"({"topScores": [], "topDistances": []})", false, ""},
      {"no such fault", R"({"topScores": [{"name": "Ada"}], "topDistances": []})", true, "Ada"},
      {"none", "[1, 2]", false, ""},
      {"none", "{ broken", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault ? c.fault : "no file");
    // The file is removed in each pass so that a null row means a missing file wherever it stands
    // in the table.
    std::filesystem::remove(options.faultFile);
    if (c.fault != nullptr) ASSERT_TRUE(engine::Files::WriteAtomic(options.faultFile, c.fault));
    ASSERT_TRUE(engine::Files::WriteAtomic(options.leaderboardsFile, c.standings));
    Outcome outcome;
    NetAgent::Submit(NetRequest("/leaderboards", Record(outcome)));
    ASSERT_TRUE(DrainAgent(agent));
    EXPECT_EQ(outcome.noErrors, c.noErrors);
    EXPECT_NE(outcome.results.find(c.replyHas), std::string::npos) << outcome.results;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// A self-signed certificate for 127.0.0.1, made with the openssl tool for this test only.
class TlsGameServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("ambertrail_tls_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    // The key is left without a passphrase, so the server can load it unattended. The certificate
    // names the IP address itself because the client connects by address, and the paths are quoted
    // in case the temporary folder has spaces in its name.
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                (folder_ / "key.pem").string() + "' -out '" + (folder_ / "cert.pem").string() +
                                "' >/dev/null 2>&1";
    // The tool's output is thrown away, so its exit status is the only sign of failure. The test
    // asserts on made_ before it uses the files.
    made_ = std::system(command.c_str()) == 0;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  bool made_ = false;
};

TEST_F(TlsGameServerTest, HttpsPassesWithTheCaFileAndFailsWithout) {
  ASSERT_TRUE(made_) << "the openssl tool could not make a certificate";
  GameServerOptions options;
  options.salt = "s";
  options.certFile = folder_ / "cert.pem";
  options.keyFile = folder_ / "key.pem";
  InProcessGameServer server(options);
  // rfind with position 0 tests for a prefix. The certificate and key are what turn the server's
  // address into https.
  ASSERT_EQ(server.Url().rfind("https://127.0.0.1:", 0), 0u);
  for (const bool trusted : {true, false}) {
    NetAgentConfig config = ConfigFor(server.Url());
    // A self-signed certificate is its own issuer, so the same file serves as the CA file. Without
    // it the client has nothing that vouches for the server, and the request fails.
    if (trusted) config.caFile = folder_ / "cert.pem";
    NetAgent agent(config);
    Outcome outcome;
    NetAgent::Submit(NetRequest("/news", Record(outcome)));
    ASSERT_TRUE(DrainAgent(agent));
    EXPECT_EQ(outcome.noErrors, trusted) << trusted;
  }
}

}  // namespace

namespace {

TEST(GameServerFaultTest, EveryFaultModeReachesTheHandlerAsAFailure) {
  struct Case {
    const char* name;
    GameServerFault fault;
    bool noErrors;
  };
  for (const Case& c : {Case{"none", GameServerFault::None, true}, Case{"204", GameServerFault::NoContent, false},
                        Case{"500", GameServerFault::ServerError, false}, Case{"garbage", GameServerFault::Garbage, false},
                        Case{"close", GameServerFault::Close, false}, Case{"huge", GameServerFault::Huge, false}}) {
    // parsed starts as None, so for the first row only the return value shows that the name was
    // recognised.
    GameServerFault parsed = GameServerFault::None;
    ASSERT_TRUE(GameServer::ParseFault(c.name, parsed));
    EXPECT_EQ(parsed, c.fault);
    GameServerOptions options;
    options.salt = "s";
    options.fault = c.fault;
    InProcessGameServer server(options);
    NetAgent agent(ConfigFor(server.Url()));
    // Every fault is tried on a plain request and on the signed challenge call. The loop variable
    // is a copy, so it can be given this pass's handler and then moved into Submit.
    for (NetRequest request : {NetRequest("/news"), NetRequest::Init("en_GB", "s", nullptr)}) {
      Outcome outcome;
      request.resultHandler = Record(outcome);
      NetAgent::Submit(std::move(request));
      ASSERT_TRUE(DrainAgent(agent)) << c.name;
      EXPECT_EQ(outcome.noErrors, c.noErrors) << c.name;
    }
  }
}

TEST(GameServerFaultTest, TheSaltIsTheLastOneTheSettingsFilesSet) {
  const auto folder = std::filesystem::temp_directory_path() / ("ambertrail_salt_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The first line begins with # and is skipped, so the value is first and not no. Lines with
  // other keys have no effect.
  ASSERT_TRUE(engine::Files::WriteAtomic(folder / "a.txt", "# hash-salt = no\nhash-salt = first\nother = x\n"));
  // Spaces around the key and the value are dropped, which leaves second.
  ASSERT_TRUE(engine::Files::WriteAtomic(folder / "b.txt", "  hash-salt=  second \n"));
  EXPECT_EQ(GameServer::SaltFromSettingsFiles({folder / "a.txt"}), "first");
  // Files are read in the order given and a later value replaces an earlier one, so swapping the
  // two would give first. A missing file adds nothing, and the salt is then empty.
  EXPECT_EQ(GameServer::SaltFromSettingsFiles({folder / "a.txt", folder / "b.txt"}), "second");
  EXPECT_EQ(GameServer::SaltFromSettingsFiles({folder / "missing.txt"}), "");
  std::filesystem::remove_all(folder);
}

}  // namespace
