#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "objectives/objective_types.h"

class PlayerStats;

// The statistics hub. Gameplay reports every event here; the hub keeps the run's totals, the
// run's totals per environment set and the player's lifetime totals, and after each change
// tests the legendary, activity, weekly and team objectives watching that statistic.
class ObjectivesDataUpdater {
 public:
  using StatRow = std::array<float, kObjectiveStatCount>;

  // Additions from gameplay; ignored while a tutorial run is on and the runner is alive.
  static void AddToGenericStat(ObjectiveType type, float qty);
  // Absolute settings (the "distance without ..." statistics), tutorial or not.
  static void SetGenericStat(ObjectiveType type, float qty);
  static void ChangeGenericStat(ObjectiveType type, float qty, bool absolute = false);

  static int GetGenericStat(ObjectiveType type);
  static int GetEnvironmentStat(ObjectiveType type, int env);
  static int GetStatForObjectiveType(ObjectiveType type, int env);
  static int GetStatForLifetimeObjectiveType(ObjectiveType type, int env);

  static void CheckForCompletedObjectives(ObjectiveType type);
  // At run start for the starting set and on every environment change.
  static void LogEnvironmentVisited(int destinationEnvironmentId);
  // Run start (or restart).
  static void Clear();
  static bool AreAnyWeeklyChallengesCompleted();

  static const StatRow& GenericStatsPerRun();
  static const std::vector<StatRow>& EnvironmentSetStatsPerRun();
  // Achievement keys of objectives earned since the last run ended; the post-run statistics
  // page empties it.
  static std::vector<std::string>& objectivesQueue();
  // Environments entered in the current run.
  static const std::vector<int>& EnvironmentsVisitedThisRun();

  // Forgets the run totals and the lifetime accumulators; for tests and a profile reset.
  static void ResetForTests();
};
