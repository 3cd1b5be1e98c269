#pragma once

// Which list pays an objective's claimed reward. An id can sit in more than one list (a
// legendary objective and the daily one may share a number), so a claim names its own.
enum class ObjectiveRewardSource {
  Challenge,  // weekly and team challenges
  Legendary,
  Activity,  // the daily activity objective
};
