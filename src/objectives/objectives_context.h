#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "objectives/objective_proto_data.h"
#include "profile/stat_types.h"

class PlayerStats;

// The one-shot notifications objectives raise when something completes.
enum class ObjectiveNotice {
  ActivityChallengeCompleted,
  LegendaryChallengeCompleted,
  WeeklyChallengeCompleted,
  TeamChallengeCompleted,
  NewWeeklyChallenge,
  NewTeamChallenge,
};

// The weekly and team challenge lists, owned by the challenge component, seen by the hub.
struct ChallengeLists {
  ObjectiveList* weekly = nullptr;
  std::vector<int>* weeklyEarned = nullptr;
  ObjectiveList* team = nullptr;
  std::vector<int>* teamEarned = nullptr;
  std::function<void()> save;  // writes the challenge file
};

// What objectives need from the layers above them (run, track, pickups, screens). The game
// fills these in at start-up; every hook left empty has a safe default, so the hub works on
// its own in tests and tools.
struct ObjectivesContext {
  // True while a tutorial run is on and the runner is alive: reported additions then count for nothing.
  std::function<bool()> isTutorialRunWithRunnerAlive;
  // Identifier of the environment set in force; default: the player's saved set.
  std::function<int()> currentEnvironmentId;
  // The number of environment sets listed by the bootstrap index; default 5.
  std::function<int()> environmentSetCount;
  // True while the world can change under the runner (a run with an environment switcher is
  // bound); default false. Objectives only a world change can feed are not offered without.
  std::function<bool()> environmentChangesPossible;
  // The local player; default: player 1 of the shared profile (none without a profile).
  std::function<PlayerStats*()> player;
  std::function<void(int objectiveId, ObjectiveNotice notice)> sendOneShotEvent;
  std::function<void(int objectiveId)> clearOneShotEvent;
  std::function<void(std::string_view sprite, std::string_view textKey)> showPopup;
  // The runner's score counters; legendary coin and gem rewards go through them.
  std::function<void(int gems)> addGemsToScore;
  std::function<void(int coins)> addCoinsToScore;
  // Gives consumables of a rank-reward kind (head start, multiplier, ...).
  std::function<void(RankRewardType kind, int amount)> earnConsumable;
  // Claims of weekly and team challenges.
  std::function<void(int objectiveId)> rewardChallenge;
  // Saves the profile; default: the shared profile's save.
  std::function<void()> saveProfile;
  std::string bundleIdentifier = "com.ambertrail.game";
  ChallengeLists challenges;

  static ObjectivesContext& Shared();
  // Back to the defaults; for tests.
  static void Reset();
};
