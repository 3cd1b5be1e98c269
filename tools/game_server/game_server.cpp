/*
 * Answers the signed /init call, the news and the leaderboards over loopback HTTP or HTTPS, or
 * replaces the answer with a chosen fault. Load reads the challenges and news once, Bind creates
 * the server and its routes, and Listen blocks until Stop. The leaderboards and fault files are
 * instead read again while a request is being answered. Handlers may run on several threads; they
 * only read the loaded data, and the one member changed during serving, stopping_, is atomic.
 */
#include "game_server.h"

#include <array>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/files.h"
#include "engine/md5.h"

namespace {

struct FaultName {
  const char* name;
  GameServerFault fault;
};

// The count must match the rows: a spare row would have a null name, which ParseFault cannot
// compare.
constexpr std::array<FaultName, 7> kFaults = {{
    {"none", GameServerFault::None},
    {"204", GameServerFault::NoContent},
    {"500", GameServerFault::ServerError},
    {"garbage", GameServerFault::Garbage},
    {"stall", GameServerFault::Stall},
    {"close", GameServerFault::Close},
    {"huge", GameServerFault::Huge},
}};

constexpr std::time_t kDaySeconds = 24 * 60 * 60;

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text of nothing but whitespace has to leave here, since substr throws when given npos as its
  // start.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool ReadJsonFile(const std::filesystem::path& path, engine::Json& into, std::string* error) {
  // No path counts as success and leaves `into` at the caller's default. A failure leaves it
  // untouched too, and valid JSON that is not an object, such as an array, is a failure.
  if (path.empty()) return true;
  const auto bytes = engine::Files::Read(path);
  auto parsed = bytes ? engine::ParseJson(*bytes) : std::nullopt;
  if (!parsed || !parsed->is_object()) {
    if (error) *error = "cannot read a JSON object from " + path.string();
    return false;
  }
  into = std::move(*parsed);
  return true;
}

}  // namespace

GameServer::GameServer(GameServerOptions options) : options_(std::move(options)) {}

GameServer::~GameServer() { Stop(); }

bool GameServer::ParseFault(const std::string& name, GameServerFault& fault) {
  for (const auto& known : kFaults) {
    if (name == known.name) {
      fault = known.fault;
      return true;
    }
  }
  return false;
}

std::string GameServer::SaltFromSettingsFiles(const std::vector<std::filesystem::path>& files) {
  std::string salt;
  for (const auto& file : files) {
    // A file that cannot be opened yields no lines and is passed over without an error.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      line = Trimmed(line);
      if (line.empty() || line.front() == '#') continue;
      const auto equals = line.find('=');
      if (equals == std::string::npos || Trimmed(line.substr(0, equals)) != "hash-salt") continue;
      // Only the first '=' splits the line, so "hash-salt = a=b" gives "a=b". Later lines and
      // files replace earlier ones, and a later "hash-salt=" with nothing after it clears the
      // salt.
      salt = Trimmed(line.substr(equals + 1));
    }
  }
  return salt;
}

std::string GameServer::UtcText(std::time_t when) {
  std::tm utc{};
  // The reentrant form is used because handlers on different threads may format dates at once. A
  // time of 0 gives "01/01/1970 00:00:00".
  gmtime_r(&when, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &utc);
  return text;
}

bool GameServer::Load(std::string* error) {
  return ReadJsonFile(options_.challengesFile, challenges_, error) && ReadJsonFile(options_.newsFile, news_, error);
}

int GameServer::Bind(int port) {
  // Only a certificate and key together select https; one alone falls back to plain http. The
  // server must exist before Route adds handlers to it, and is_valid catches a certificate or key
  // that would not load.
  if (UsesTls()) {
    server_ = std::make_unique<httplib::SSLServer>(options_.certFile.c_str(), options_.keyFile.c_str());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  if (!server_->is_valid()) return -1;
  Route();
  server_->set_keep_alive_max_count(1);
  if (port == 0) return server_->bind_to_any_port("127.0.0.1");
  return server_->bind_to_port("127.0.0.1", port) ? port : -1;
}

bool GameServer::Listen() { return server_ && server_->listen_after_bind(); }

void GameServer::Stop() {
  // Raised before the server is stopped so that a stalled reply leaves its wait within about 20 ms
  // instead of holding shutdown for the full stall. It is never lowered again.
  stopping_ = true;
  if (server_) server_->stop();
}

void GameServer::Route() {
  server_->Post("/init", [this](const httplib::Request& req, httplib::Response& res) { ServeInit(req, res); });
  server_->Get("/news", [this](const httplib::Request&, httplib::Response& res) { ServeNews(res); });
  server_->Get("/leaderboards", [this](const httplib::Request&, httplib::Response& res) { ServeLeaderboards(res); });
}

GameServerFault GameServer::CurrentFault() const {
  // Once a fault file is configured, options_.fault is ignored altogether: a missing file or an
  // unknown name means no fault. Trimming lets "garbage\n", as an editor or echo writes it, still
  // match.
  if (options_.faultFile.empty()) return options_.fault;
  GameServerFault fault = GameServerFault::None;
  const auto bytes = engine::Files::Read(options_.faultFile);
  if (bytes && !ParseFault(Trimmed(*bytes), fault)) fault = GameServerFault::None;
  return fault;
}

bool GameServer::ApplyFault(httplib::Response& res) const {
  switch (CurrentFault()) {
    case GameServerFault::None:
      return false;
    case GameServerFault::NoContent:
      res.status = 204;
      return true;
    case GameServerFault::ServerError:
      res.status = 500;
      res.set_content(R"({"responseCode":500})", "application/json");
      return true;
    case GameServerFault::Garbage:
      // The status is left alone, so this arrives as a success and only reading the body shows
      // that it is no reply.
      res.set_content("<html>not a reply</html>", "text/html");
      return true;
    case GameServerFault::Stall: {
      // The steady clock keeps the wait right when the system time is changed. Sleeping in short
      // steps lets the loop notice stopping_.
      const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(options_.stallSeconds);
      while (!stopping_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      res.set_content("{}", "application/json");
      return true;
    }
    case GameServerFault::Close:
      // A provider that gives up at once: the connection closes without a reply.
      res.set_content_provider(
          1024, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
      return true;
    case GameServerFault::Huge:
      // Still well-formed JSON with a success code, so its size of just over 3 MiB is the only
      // thing wrong with it.
      res.set_content("{\"responseCode\":200,\"pad\":\"" + std::string(kHugeReplyBytes, 'x') + "\"}",
                      "application/json");
      return true;
  }
  return false;
}

void GameServer::ServeInit(const httplib::Request& req, httplib::Response& res) {
  const std::string body = req.has_param("data") ? req.get_param_value("data") : std::string();
  const std::string given = req.get_header_value("X_AUTHENTICATION");
  // An unset salt on the server refuses everything rather than accepting an unsigned call.
  if (options_.salt.empty() || body.empty() || given != engine::Md5Hex(body + options_.salt)) {
    res.status = 401;
    res.set_content(R"({"responseCode":401})", "application/json");
    return;
  }
  if (ApplyFault(res)) return;
  res.set_content(InitReply(std::time(nullptr)), "application/json");
}

void GameServer::ServeNews(httplib::Response& res) {
  if (ApplyFault(res)) return;
  res.set_content(NewsReply(), "application/json");
}

void GameServer::ServeLeaderboards(httplib::Response& res) {
  if (ApplyFault(res)) return;
  std::string reply;
  if (!LeaderboardsReply(reply)) {
    res.status = 500;
    res.set_content(R"({"responseCode":500})", "application/json");
    return;
  }
  res.set_content(reply, "application/json");
}

bool GameServer::LeaderboardsReply(std::string& reply) const {
  if (options_.leaderboardsFile.empty()) {
    reply = R"({"responseCode":200,"topScores":[],"topDistances":[]})";
    return true;
  }
  engine::Json standings = engine::Json::object();
  // No error text is collected, since the caller turns a failure into a plain 500. As the file is
  // read afresh, a later request succeeds once it holds an object again.
  if (!ReadJsonFile(options_.leaderboardsFile, standings, nullptr)) return false;
  // Filled in only when absent, so the file can set a response code of its own.
  if (!standings.contains("responseCode")) standings["responseCode"] = 200;
  reply = engine::WriteJson(standings);
  return true;
}

std::string GameServer::InitReply(std::time_t now) const {
  engine::Json reply = engine::Json::object();
  reply["responseCode"] = 200;
  if (const auto found = challenges_.find("minAppVersion"); found != challenges_.end()) reply["minAppVersion"] = *found;
  engine::Json list = engine::Json::array();
  if (const auto found = challenges_.find("challenges"); found != challenges_.end() && found->is_array()) {
    // Each challenge is copied on purpose: dates written into challenges_ itself would stay fixed
    // at the first request instead of moving with `now`. Entries that are not objects pass through
    // unchanged.
    for (engine::Json challenge : *found) {
      if (challenge.is_object()) {
        // With `now` at 01/10/1970 00:00:00, a challenge without dates runs from 01/09/1970 to
        // 01/17/1970, so it is always current. A date given in the file is kept, even when it has
        // passed.
        if (!challenge.contains("startDate")) challenge["startDate"] = UtcText(now - kDaySeconds);
        if (!challenge.contains("endDate")) challenge["endDate"] = UtcText(now + 7 * kDaySeconds);
      }
      list.push_back(std::move(challenge));
    }
  }
  reply["challenges"] = std::move(list);
  return engine::WriteJson(reply);
}

std::string GameServer::NewsReply() const {
  // Also taken when the news file holds an empty object. The code is the string "200" here, while
  // the other replies use a number.
  if (news_.empty()) return R"({"responseCode":"200","newsItem":[]})";
  return engine::WriteJson(news_);
}
