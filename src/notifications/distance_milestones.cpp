/*
 * Turns a distance into the last milestone passed and reports it once, remembering the highest one
 * announced.
 */
#include "notifications/distance_milestones.h"

int DistanceMilestones::HighestAtOrBelow(int metres) {
  if (metres < EarlyMessageBoardSpan) return 0;
  if (metres < EarlyToLateDistance) return metres / EarlyMessageBoardSpan * EarlyMessageBoardSpan;
  // The late steps count on from the last early milestone below 1249 m.
  const int lastEarly = (EarlyToLateDistance / EarlyMessageBoardSpan) * EarlyMessageBoardSpan;
  // 1760 gives 1000 + 760 / 500 * 500 = 1500; 1249 to 1499 still give 1000.
  return lastEarly + (metres - lastEarly) / LateMessageBoardSpan * LateMessageBoardSpan;
}

std::optional<int> DistanceMilestones::Reached(int metres) {
  const int highest = HighestAtOrBelow(metres);
  if (highest <= MessageBoardLastDistance) return std::nullopt;
  MessageBoardLastDistance = highest;
  return highest;
}
