#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/http_request.h"
#include "engine/json.h"

class PlayerStats;

// The standings the game server keeps (GET "/leaderboards"): the top scores and the top
// distances, each row with its ranks. Without a server, or until a reply comes, the lists stay
// empty and the player's own ranks come from the profile. A failed refresh keeps the rows of
// the last good one. The platform service is a null one: started when its switch is on, and
// never given a score.
class LeaderboardManager {
 public:
  // A reply can say a lot; the screens show this much of it.
  static constexpr std::size_t kMaxEntries = 100;
  static constexpr std::size_t kMaxNameBytes = 32;
  static constexpr const char* kUnavailableKey = "Msg_LeaderboardsUnavailable";

  struct LeaderboardEntry {
    std::string name;
    int score = 0;
    int meters = 0;
    int rankScore = 0;
    int rankDistance = 0;
    bool isCurrentUser = false;
    std::string fbPhotoUrl;
    std::string fbId;
  };
  struct UserRank {
    int rankScore = 0;
    int rankDistance = 0;
  };
  struct Standings {
    std::vector<LeaderboardEntry> topScores;
    std::vector<LeaderboardEntry> topDistances;
  };
  // The player's place on one list moved (rank 1 is the top, so up is a smaller number).
  struct PositionChange {
    bool distance = false;
    bool wentUp = false;
  };

  // "platform-leaderboards" (default false) switches the null platform service on.
  void Start();
  bool PlatformServiceStarted() const { return platformStarted_; }
  // Asks the game server for the standings; false when no request could be sent (the refresh
  // has then failed at once, the rows kept).
  bool RefreshLeaderboards();
  // The reply handler: true when the reply brought standings.
  bool GotTheLeaderboards(const engine::HttpRequest& request, bool noErrors, const engine::Json* results);
  // The standings of a "/leaderboards" reply; none unless it says 200 and holds both lists.
  // Rows that are not objects are skipped, names lose control characters and are cut to
  // kMaxNameBytes, each list to kMaxEntries.
  static std::optional<Standings> DecodeStandings(const engine::Json& reply);

  // The first `count` rows of a list. Unless `keepPreviousRank`, the player's row (when the
  // list has one) becomes the rank stored in the player's statistics, telling
  // `positionChanged` when it moved from a known rank.
  std::vector<LeaderboardEntry> GetTopScores(int count, bool keepPreviousRank);
  std::vector<LeaderboardEntry> GetTopDistances(int count, bool keepPreviousRank);
  // The ranks stored in the player's statistics.
  UserRank GetUserRank(const PlayerStats& player) const;
  // Always refused: nothing is sent to the platform service.
  bool SubmitScore(int score) const { return false; }

  bool Loading() const { return loading_; }
  // A good reply has come since the start.
  bool HasStandings() const { return hasStandings_; }
  // The message key of the last refresh's failure; empty after a good one.
  const std::string& LastError() const { return lastError_; }
  // A refresh ended, well or not (the rows are the ones to show).
  std::function<void()> onUpdated;
  std::function<void(PositionChange)> positionChanged;

 private:
  std::vector<LeaderboardEntry> Top(const std::vector<LeaderboardEntry>& list, int count, bool keepPreviousRank,
                                    bool distance);
  void Failed();

  Standings standings_;
  std::string lastError_;
  bool loading_ = false;
  bool hasStandings_ = false;
  bool platformStarted_ = false;
};
