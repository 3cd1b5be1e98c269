#include "online/leaderboard_manager.h"

#include "common/kx.h"
#include "profile/player_stats.h"
#include "profile/settings.h"

void LeaderboardManager::Start() {
  platformStarted_ = Settings::GetBool("platform-leaderboards", false);
  if (platformStarted_) KX::LOG("[LeaderboardManager] platform service started; no scores are submitted");
}

LeaderboardManager::UserRank LeaderboardManager::GetUserRank(const PlayerStats& player) const {
  return {player.previousScoreRank, player.previousDistanceRank};
}
