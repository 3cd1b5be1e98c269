#pragma once

#include <string>
#include <vector>

#include "profile/stat_types.h"

// What folding a finished run into the profile did, written once by the fold and read by the
// post-run pages, which animate it and never grant anything themselves.
struct RunFoldReward {
  RankRewardType type = RankRewardType::Coins;
  int value = 0;
  // The objective level paid (rank rewards); -1 for a challenge's own reward.
  int level = -1;
};

// One objective's row as the fold found and left it.
struct RunFoldRow {
  int objectiveId = -1;
  std::string title;
  std::string category;
  int progressBefore = 0;
  int progressAfter = 0;
  int target = 0;
  bool completed = false;
  int rankBefore = 1;
  int rankAfter = 1;
  std::vector<RunFoldReward> rewards;
  // The objective the slot was refilled with (-1: none, or the row was not completed).
  int refilledId = -1;
  std::string refilledTitle;
  std::string refilledCategory;
  int refilledProgress = 0;
  int refilledTarget = 0;
  // A challenge's end, seconds since the start of year one (CalendarTime); 0 for slots.
  long long endsAt = 0;
};

struct RunFoldReport {
  bool folded = false;
  std::vector<RunFoldRow> slots;
  std::vector<RunFoldRow> weekly;
  // The bests the run is compared with, as they were before it was folded in.
  int bestDistanceBefore = 0;
  int bestScoreBefore = 0;
  int rankBefore = 1;
  int rankAfter = 1;
  float rankProgressBefore = 0.0f;
  float rankProgressAfter = 0.0f;
  // The run itself.
  int distance = 0;
  int score = 0;
  int coins = 0;
  int gems = 0;
  int multiplier = 0;
  int deathType = -1;
};
