#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "online/initializer.h"
#include "online/leaderboard_manager.h"
#include "online/net_agent.h"
#include "online/news_manager.h"
#include "online/services.h"

namespace game {

// The game's long-lived online managers, made at start-up when a game server is configured,
// in one order: the request agent, the news, the leaderboards and the challenge schedule, all
// registered in the service registry. The agent is stepped once a frame in the engine's loop.
class OnlineServices {
 public:
  struct Hooks {
    std::function<bool()> inMenus;
    std::function<double()> now;  // empty: the machine's monotonic clock
    std::string appVersion;
    std::uint32_t tipSeed = 1;
  };

  OnlineServices(NetAgentConfig config, Hooks hooks);
  ~OnlineServices();
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  // The news line's first text, the leaderboard service, and the weekly lists' schedule.
  void Start();
  // One frame: the agent's transfer moved on.
  void Frame();
  // The leaderboard screen opened or a run's statistics have played: the screens are told
  // to show what there is, and the standings are asked for again when they are older than
  // "leaderboard-refresh-minutes" or none has come yet.
  void RefreshLeaderboards();
  // Headless play has no frames to spare before its first run: the requests sent at start-up
  // are finished first (each ends within the agent's own time-out).
  void FinishPending();

  Services& Registry() { return registry_; }
  NetAgent& Agent() { return agent_; }
  NewsManager& News() { return news_; }
  LeaderboardManager& Leaderboards() { return leaderboards_; }
  Initializer& Schedule() { return initializer_; }

 private:
  Services registry_;
  NetAgent agent_;
  NewsManager news_;
  LeaderboardManager leaderboards_;
  Initializer initializer_;
  engine::Engine::HookToken hook_ = 0;
};

}  // namespace game
