#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/http_request.h"
#include "engine/json.h"

class NewsManager;

// The timing of the weekly-challenge queries to the game server (when to ask, how long to
// wait between attempts) and the handling of the answer, with its version gate.
class Initializer {
 public:
  static constexpr double kFirstQueryDelaySeconds = 5.0 * 60.0;
  static constexpr double kMaxQueryDelaySeconds = 2.0 * 60.0 * 60.0;
  // The doubling stops here, so a long session still asks a few times a day.
  static constexpr double kQueryDelayCapSeconds = 4.0 * 60.0 * 60.0;
  static constexpr double kForegroundAwaySeconds = 2.0 * 60.0;

  struct Hooks {
    // Whether the game is in its menus (not in a run or its wrap-up).
    std::function<bool()> inMenus;
    // Seconds on a monotonic clock.
    std::function<double()> now;
    // The code of the current language for the server.
    std::function<std::string()> languageCode;
    // Where a failed query's tip goes.
    NewsManager* news = nullptr;
    std::string appVersion;
  };

  explicit Initializer(Hooks hooks);
  ~Initializer();
  Initializer(const Initializer&) = delete;
  Initializer& operator=(const Initializer&) = delete;

  static Initializer* SharedInstance;
  static bool initIsDownloading;
  static bool initDownloadSuccess;
  static bool initDownloadFailure;
  static bool _isBuildVersion;

  // Called whenever the weekly objectives are read: sends a query when one is wanted, its
  // spacing has passed and none is in flight.
  void CheckForChallenges();
  // The application went to the background (true) or came back: back after kForegroundAwaySeconds
  // or more, a query is sent at once (unless one is in flight).
  void OnApplicationPause(bool paused);
  void OnAppForegroundRefreshChallenges();
  bool _gotTheChallenges(const engine::HttpRequest& request, bool noErrors, const engine::Json* results);

  static bool GetInitIsDownloading() { return initIsDownloading; }
  static bool IsBuildVersionPassThreshold() { return _isBuildVersion; }
  bool GetDisplayLeaderboard() const { return false; }

  // Compares part by part as numbers, a missing part counting 0: the application passes unless
  // it is older than the minimum. A part that is not a number keeps `current` (warned).
  static bool CompareBuildVersion(std::string_view appVersion, std::string_view minVersion, bool current);

  // Subscribers told when leaderboard data may be shown.
  int RegisterForLeaderBoardLoaded(std::function<void()> handler);
  void UnregisterForLeaderBoardLoaded(int token);
  // Notifies the subscribers; the lists are refreshed (and the time moved) when they are older
  // than "leaderboard-refresh-minutes". True when a refresh was made.
  bool RefreshLeaderboards();

  double QueryDelaySeconds() const { return _queryDelay; }
  const std::string& MinAppVersion() const { return minAppVersion; }

  // Process-wide flags back to their start; for tests.
  static void ResetFlagsForTests();

 private:
  void _getChallenges();

  Hooks hooks_;
  bool _wantQuery = false;
  std::optional<double> _lastQueryTime;  // none: never asked, so the first query goes at once
  double _queryDelay = kFirstQueryDelaySeconds;
  std::string minAppVersion = "0.0.0";
  double lastLeaderBoardCall = 0.0;
  std::optional<double> pausedAt_;
  std::map<int, std::function<void()>> onLeaderBoardRetrieved;
  int nextLeaderboardToken_ = 1;
};
