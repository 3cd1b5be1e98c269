#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objectives/objective_proto_data.h"
#include "objectives/objective_reward_source.h"
#include "objectives/run_fold_report.h"
#include "profile/profile_hooks.h"

class PlayerStats;

// A slot of the player's objectives: the profile holds slots through its own small interface,
// and each one wraps an objective record (the catalogue's own, or one read from the save).
class SlotObjective : public ProfileObjective {
 public:
  explicit SlotObjective(ObjectiveRef record) : record_(std::move(record)) {}
  int Id() const override { return record_ ? record_->_id : -1; }
  engine::Json ToDict() const override { return record_ ? record_->ToDict(false) : engine::Json(nullptr); }
  const ObjectiveRef& Record() const { return record_; }

 private:
  ObjectiveRef record_;
};

// The player's side of objectives: evaluating progress, the slots, the post-run completion,
// rank rewards and claims.
class PlayerObjectives {
 public:
  static PlayerStats* Player();
  static int EnvironmentSetCount();
  static ObjectiveRef SlotRecord(const std::shared_ptr<ProfileObjective>& slot);

  // Evaluation.
  static void UpdateObjectiveStat(ObjectiveProtoData* objective, bool isWeekly = false,
                                  ObjectiveType type = ObjectiveType::Distance);
  static void UpdateObjectiveStat(int ind);
  static int GetObjectiveProgressDuringRun(const ObjectiveProtoData* objective, bool isWeekly = false);
  static void RecordOverTimeStats();
  static int GetRecordedOverTimeStat(int id);
  static void RecordLegendaryProgress();
  static void RecordLegendaryProgress(PlayerStats& player);
  static ObjectiveRef UpdateLegendaryObjectiveStat(int index);
  static void ClearObjectivesEarnedDuringRun();

  // Slots.
  static void RefillObjectives();
  static ObjectiveRef RefillObjectiveForIndex(int slot);
  static ObjectiveRef GetActiveObjectiveFromIndex(int objectiveIndex);

  // After a run, for slots 0, 1 and 2 in order: evaluates the slot, records a completed one,
  // pays every rank level it finished (each once) and refills it. Returns whether the slot was
  // completed; `row` (when given) receives what happened.
  static bool CompleteSlotAfterRun(int slot, RunFoldRow* row = nullptr);
  // All three slots, then the profile is saved.
  static void CompleteSlotsAfterRun(std::vector<RunFoldRow>* rows = nullptr);
  // The weekly challenges after a run (the first three): evaluated; a completed one is
  // recorded for this run (its title once, only when it completed in this run; its id never
  // joins the earned regular objectives, whose count is the rank) and, while unclaimed, its
  // reward is paid once. "complete-all-weeklychallenges" treats every row as completed.
  static void CompleteWeeklyChallengesAfterRun(const ObjectiveList& weekly, std::vector<RunFoldRow>* rows = nullptr);
  // Pays level L's reward (multiplier levels pay through the score multiplier instead).
  static RunFoldReward GrantLevelReward(int level);
  // Pays a challenge's own reward: coins, gems, the challenge multiplier or consumables.
  static void GrantChallengeReward(RankRewardType type, int value);
  // The collect control of an objective cell: clears the id's notification and, while the id
  // is unclaimed, takes one entry of it off the unclaimed list, pays the reward of the list
  // the cell shows it from (and only that one) and saves the profile. True when it paid.
  static bool ClaimReward(int objectiveId, ObjectiveRewardSource source);

  // The achievement key of an objective: bundle identifier, ".", title.
  static std::string AchievementKey(const ObjectiveProtoData& objective);
};
