#pragma once

#include <string>
#include <vector>

class PlayerStats;

// The leaderboards as this game has them: no server sends leaderboard data, so the lists stay
// empty and the player's own ranks come from the profile. The platform service is a null one:
// started when its switch is on, and never given a score.
class LeaderboardManager {
 public:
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

  // "platform-leaderboards" (default false) switches the null platform service on.
  void Start();
  bool PlatformServiceStarted() const { return platformStarted_; }
  // No server sends entries, so a refresh leaves the lists empty.
  void RefreshLeaderboards() { entries_.clear(); }
  std::vector<LeaderboardEntry> GetTopScores(int count, bool keepPreviousRank) const { return entries_; }
  std::vector<LeaderboardEntry> GetTopDistances(int count, bool keepPreviousRank) const { return entries_; }
  // The ranks stored in the player's statistics.
  UserRank GetUserRank(const PlayerStats& player) const;
  // Always refused: nothing is sent to the platform service.
  bool SubmitScore(int score) const { return false; }

 private:
  std::vector<LeaderboardEntry> entries_;
  bool platformStarted_ = false;
};
