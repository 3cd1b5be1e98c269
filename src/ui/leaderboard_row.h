#pragma once

#include <string>

// One line of a leaderboard as the screen shows it: the place, the player and the figure the
// list is ranked by (metres or points).
struct LeaderboardRow {
  int rank = 0;
  std::string name;
  int value = 0;
  bool isCurrentUser = false;
};
