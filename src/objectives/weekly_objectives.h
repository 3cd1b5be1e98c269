#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "objectives/objective_proto_data.h"

// The weekly and team challenges the game server publishes: their lists, the local file that
// carries them across restarts, the merge of a server reply with local progress, expiry,
// completion at run end and their rewards. One instance, reached through ObjectivesManager.
class WeeklyObjectives {
 public:
  static constexpr std::string_view kFileName = "weeklyobject.txt";
  static constexpr std::uintmax_t kMaxFileBytes = 2u * 1024u * 1024u;
  static constexpr std::size_t kMaxWeeklyEarnedRead = 10001;
  // Server challenge ids start here, clear of the built-in objectives' ids.
  static constexpr int kFirstServerId = 10000;

  static WeeklyObjectives& Shared();

  // Reading the weekly lists first asks whether a server query is due.
  ObjectiveList& GetWeeklyObjectives();
  std::vector<int>& GetEarnedWeeklyObjectiveList();
  ObjectiveList& TeamObjectiveList() { return _teamObjectiveList; }
  std::vector<int>& EarnedTeamObjectiveList() { return _earnedTeamObjectiveList; }
  // Server challenges that have not started yet: kept, but neither shown nor fed until they do.
  const ObjectiveList& UpcomingObjectiveList() const { return upcoming_; }

  // Reads the file into the lists; false (lists as they were) when it is missing, too large,
  // unsigned or malformed. The challenge multiplier is rebuilt from what it holds.
  bool LoadChallenges();
  // Reads the file only the first time: afterwards the lists in memory are the newest.
  bool EnsureLoaded() { return loaded_ || LoadChallenges(); }
  // The lists as they are, without asking for a query (the schedule itself reads these).
  const ObjectiveList& ActiveWeekly() const { return weeklyObjectivesList; }
  bool SaveChallenges();
  // Empties the weekly list and its earned list and saves.
  void Reset();
  bool IsWeeklyObjectiveIDLoaded(int id) const;
  static ObjectiveRef DecodeChallengeJsonObject(const engine::Json& challengeItem);

  // A start-up reply's challenges with its code: 204 clears the weekly challenges (true), 200
  // merges weekly and team challenges with local progress, anything else only expires.
  bool ApplyChallengesFromInit(const engine::Json* webChallengeList, int responseCode);
  void RemoveExpiredChallenges();
  void CheckExpired();
  // Run end: weekly challenges whose summed progress with team progress reaches the summed
  // targets are earned and paid at once. Returns their ids.
  std::vector<int> CompleteChallenges();
  // The ids the last CompleteChallenges earned and paid (the post-run weekly page shows them).
  const std::vector<int>& CompletedAtLastRunEnd() const { return completedAtRunEnd_; }
  void RewardPlayer(RankRewardType rewardType, int rewardValue);
  // A claimed challenge's reward.
  void RewardObjective(int objIndex);
  // Remembers each weekly challenge's first-condition progress when a run starts, for the
  // post-run page's progress animation.
  void BackUpProgressForAnimations();
  const std::map<int, int>& PreviousWeeklyObjectiveStats() const { return previousStats_; }

  // Points the objectives context at these lists (the statistics hub feeds them, claims pay
  // through RewardObjective, saves write the file).
  void BindToContext();
  // Asked when the weekly lists are read (the online initializer's schedule); none offline.
  std::function<void()> checkForChallenges;
  // The menu's currency display, refreshed after a claim.
  std::function<void()> refreshCurrency;

  static int _weeklyObjectiveCount;
  static int _teamObjectiveCount;
  static bool _areChallengesExpired;

  // Everything empty again, the file untouched (the end of a session), so the next start
  // reads the file afresh.
  void Unload();

 private:
  static bool HasEnded(const ObjectiveProtoData& challenge);
  static bool HasStarted(const ObjectiveProtoData& challenge);
  void Reconcile(ObjectiveList& local, ObjectiveList remote, std::vector<int>& earnedLocal, bool isTeamChallenge);
  void RebuildMultiplier();
  void PromoteStarted();
  // Pays unclaimed rewards of challenges about to leave the lists.
  void PayUnclaimed(const ObjectiveList& leaving);

  ObjectiveList weeklyObjectivesList;
  ObjectiveList _teamObjectiveList;
  ObjectiveList upcoming_;
  std::vector<int> _earnedTeamObjectiveList;
  std::vector<int> earnedWeeklyObjectiveList;
  std::map<int, int> previousStats_;
  std::vector<int> completedAtRunEnd_;
  bool loaded_ = false;
};
