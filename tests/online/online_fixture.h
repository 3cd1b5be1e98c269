#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "game_server.h"
#include "online/net_agent.h"

// Steps the agent until it is idle, at most `seconds` of wall time; false when it never was.
inline bool DrainAgent(NetAgent& agent, double seconds = 10.0) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (agent.Busy()) {
    if (std::chrono::steady_clock::now() > until) return false;
    agent.Wait(10);
    agent.Frame();
  }
  return true;
}

// The game server's own handlers, on 127.0.0.1 and a free port, on a test thread.
class InProcessGameServer {
 public:
  explicit InProcessGameServer(GameServerOptions options) : server_(std::move(options)) {
    std::string error;
    loaded_ = server_.Load(&error);
    port_ = server_.Bind(0);
    thread_ = std::thread([this] { server_.Listen(); });
    while (!server_.IsRunning() && port_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~InProcessGameServer() {
    server_.Stop();
    if (thread_.joinable()) thread_.join();
  }
  InProcessGameServer(const InProcessGameServer&) = delete;
  InProcessGameServer& operator=(const InProcessGameServer&) = delete;

  bool Loaded() const { return loaded_; }
  std::string Url() const {
    return std::string(server_.UsesTls() ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
  }

 private:
  GameServer server_;
  std::thread thread_;
  int port_ = -1;
  bool loaded_ = false;
};
