#pragma once

#include <optional>

// The distance milestones a run announces: every 250 m up to 1000 m, then every 500 m
// (1500, 2000, ...). A run that leaps ahead (a fast travel, a jump of the distance) announces
// only the highest milestone it reached, not every one it passed.
class DistanceMilestones {
 public:
  static constexpr int EarlyMessageBoardSpan = 250;
  static constexpr int LateMessageBoardSpan = 500;
  static constexpr int EarlyToLateDistance = 1249;

  // The milestone to announce at `metres`, if a new one was reached.
  std::optional<int> Reached(int metres);
  void ResetDistance() { MessageBoardLastDistance = 0; }
  // The highest milestone at or below `metres` (0 before the first).
  static int HighestAtOrBelow(int metres);

  int MessageBoardLastDistance = 0;
};
