#pragma once

#include <httplib.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"

// What the game server does wrong on purpose, so the game's handling of it can be tried.
enum class GameServerFault { None, NoContent, ServerError, Garbage, Stall, Close, Huge };

struct GameServerOptions {
  // {"minAppVersion": "...", "challenges": [...]} in the server's form; empty: no challenges.
  std::filesystem::path challengesFile;
  // {"responseCode": "200", "newsItem": [...]}; empty: no news.
  std::filesystem::path newsFile;
  // {"responseCode": 200, "topScores": [...], "topDistances": [...]}, read at every request so
  // a developer can change the standings while the game runs; empty: empty lists.
  std::filesystem::path leaderboardsFile;
  // Holds a fault name, read at every request (a missing file or "none": no fault), so the
  // faults can be switched while the game runs; overrides `fault` when given.
  std::filesystem::path faultFile;
  // The shared request salt; never printed.
  std::string salt;
  GameServerFault fault = GameServerFault::None;
  // A stalled reply waits this long (or until Stop) before it answers.
  double stallSeconds = 120.0;
  // Both given: serve https with this certificate and key.
  std::filesystem::path certFile;
  std::filesystem::path keyFile;
};

// A loopback game server for development and tests: the signed challenge call and the news,
// on 127.0.0.1 only. It keeps no state between requests.
class GameServer {
 public:
  static constexpr std::size_t kHugeReplyBytes = 3u * 1024u * 1024u;

  explicit GameServer(GameServerOptions options);
  ~GameServer();

  // Reads the challenge and news files; false (with the reason) when one cannot be read.
  bool Load(std::string* error);
  // Binds 127.0.0.1 at `port` (0: a free one) and returns the port, or -1.
  int Bind(int port);
  // Serves until Stop; blocks.
  bool Listen();
  void Stop();
  bool IsRunning() const { return server_ && server_->is_running(); }
  bool UsesTls() const { return !options_.certFile.empty() && !options_.keyFile.empty(); }

  // The "/init" reply for the time `now`: the challenges with every missing date filled in
  // around it (started a day ago, ending in a week).
  std::string InitReply(std::time_t now) const;
  std::string NewsReply() const;
  // The standings as the file says now; empty lists without one. False when the file is
  // given but does not hold a JSON object (the reply is then a server error).
  bool LeaderboardsReply(std::string& reply) const;
  // The fault in force for the request being answered.
  GameServerFault CurrentFault() const;

  static bool ParseFault(const std::string& name, GameServerFault& fault);
  // The last "hash-salt" of the settings files, in order; empty when none sets it.
  static std::string SaltFromSettingsFiles(const std::vector<std::filesystem::path>& files);
  // "MM/dd/yyyy HH:mm:ss" in UTC.
  static std::string UtcText(std::time_t when);

 private:
  void Route();
  // True when the fault answered the request (nothing more to do).
  bool ApplyFault(httplib::Response& res) const;
  void ServeInit(const httplib::Request& req, httplib::Response& res);
  void ServeNews(httplib::Response& res);
  void ServeLeaderboards(httplib::Response& res);

  GameServerOptions options_;
  engine::Json challenges_ = engine::Json::object();
  engine::Json news_ = engine::Json::object();
  std::unique_ptr<httplib::Server> server_;
  std::atomic<bool> stopping_{false};
};
