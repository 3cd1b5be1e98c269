/*
 * Tracks progress on the player's three objective slots, the legendary objectives and the weekly
 * challenges, and pays for what is completed. Statistics come from ObjectivesDataUpdater and are
 * written into each objective's first condition, with over-time totals of earlier runs kept in the
 * player's data. After a run, each slot is updated, checked, recorded as earned, paid for and
 * refilled, in that order, because both the rank and the next choice depend on the earned list.
 * Player() is the common way to the data, and its callers treat a null result as nothing to do.
 */
#include "objectives/player_objectives.h"

#include <algorithm>
#include <map>

#include "common/kx.h"
#include "objectives/objective_level_manager.h"
#include "objectives/objectives_context.h"
#include "objectives/objectives_data_updater.h"
#include "objectives/objectives_manager.h"
#include "engine/random.h"
#include "profile/game_profile.h"
#include "profile/player_stats.h"
#include "profile/settings.h"
#include "common/safe_math.h"

namespace {

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Keeps an id from being listed twice, which matters because the length of the earned list decides
// the next difficulty.
void AddOnce(std::vector<int>& ids, int id) {
  if (!Contains(ids, id)) ids.push_back(id);
}

// Progress never falls and never passes the target; a target below the progress keeps the progress.
int ClampProgress(int value, int lower, int upper) { return SafeMath::SafeClamp(value, lower, upper); }

// Amounts are cut to whole numbers before the comparison, so 1499.9 does not reach a threshold of
// 1500. The result is a number of environments, not a distance or a jump count.
int ActivityEnvironmentsAtLeast(const ConditionProtoData& condition, int threshold) {
  int count = 0;
  for (const auto& [env, amount] : condition._actiEarnedStatForEnvs) {
    if (SafeMath::TruncateToInt(amount) >= threshold) ++count;
  }
  return count;
}

// Gives null for an index outside the list, for an empty slot and for an entry without a record,
// so callers need a single test.
ObjectiveRef SlotAt(const PlayerStats& player, int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= player.objectivesActive.size()) return nullptr;
  return PlayerObjectives::SlotRecord(player.objectivesActive[static_cast<std::size_t>(slot)]);
}

// The context's callback takes the place of the profile's own save. With neither a callback nor a
// profile, nothing is written.
void SaveProfile() {
  auto& context = ObjectivesContext::Shared();
  if (context.saveProfile) {
    context.saveProfile();
  } else if (GameProfile* profile = GameProfile::SharedInstance()) {
    profile->Serialize();
  }
}

}  // namespace

// A player supplied by the context comes before the profile's. The result is null until a profile
// and its player exist.
PlayerStats* PlayerObjectives::Player() {
  auto& context = ObjectivesContext::Shared();
  if (context.player) return context.player();
  // Looked up without creating: a lookup that created the player would load the save file,
  // and objectives are read while that file is being loaded.
  GameProfile* profile = GameProfile::SharedInstance();
  return profile != nullptr ? profile->FindPlayerStats(1) : nullptr;
}

// Without a callback the count is 5, and a negative answer is raised to 0.
int PlayerObjectives::EnvironmentSetCount() {
  auto& context = ObjectivesContext::Shared();
  return std::max(0, context.environmentSetCount ? context.environmentSetCount() : 5);
}

// The cast gives null both for an empty slot and for other kinds of ProfileObjective.
ObjectiveRef PlayerObjectives::SlotRecord(const std::shared_ptr<ProfileObjective>& slot) {
  const auto wrapped = std::dynamic_pointer_cast<SlotObjective>(slot);
  return wrapped ? wrapped->Record() : nullptr;
}

// Writes current progress into the objective. The type argument matters only to the two activity
// types handled first, which count environments and recount only when their own statistic is
// reported. They skip the clamp at the end, so their count may pass the target.
void PlayerObjectives::UpdateObjectiveStat(ObjectiveProtoData* objective, bool isWeekly, ObjectiveType type) {
  if (objective == nullptr) return;
  ConditionProtoData* c = objective->FirstCondition();
  if (c == nullptr) return;
  if (c->_type == ObjectiveType::Activity2) {
    if (type == ObjectiveType::JumpOverPassed) c->_earnedStatValue = ActivityEnvironmentsAtLeast(*c, 15);
    return;
  }
  if (c->_type == ObjectiveType::Activity1) {
    if (type == ObjectiveType::Distance) c->_earnedStatValue = ActivityEnvironmentsAtLeast(*c, 1500);
    return;
  }
  const int e = objective->_environmentID;
  int v = 0;
  // A weekly objective never reads lifetime statistics: if its time type is LifeTime, it falls
  // through to the last branch and uses the ordinary ones.
  if (!isWeekly && c->_timeType == ObjectiveTimeType::LifeTime) {
    v = ObjectivesDataUpdater::GetStatForLifetimeObjectiveType(c->_type, e);
  } else if (c->_timeType == ObjectiveTimeType::OverTime) {
    // The base is the total recorded after earlier runs, not the current progress, so updating
    // several times in one run does not count the run twice. With 40 recorded, a run at 12 gives
    // 52 and the same run at 15 gives 55.
    v = SafeMath::SaturatingAdd(GetRecordedOverTimeStat(objective->_id),
                                    ObjectivesDataUpdater::GetStatForObjectiveType(c->_type, e));
  } else {
    v = ObjectivesDataUpdater::GetStatForObjectiveType(c->_type, e);
  }
  // The present progress is the lower bound, so a weaker run does not take away an earlier best.
  // With progress 52 and a target of 60, a value of 45 leaves 52 and a value of 70 gives 60.
  c->_earnedStatValue = ClampProgress(v, c->_earnedStatValue, c->_statValue);
}

void PlayerObjectives::UpdateObjectiveStat(int ind) {
  PlayerStats* player = Player();
  if (player == nullptr) return;
  UpdateObjectiveStat(SlotAt(*player, ind).get());
}

// Works out the progress to show without changing the objective. For OverTime it adds the run to
// the stored progress, so that progress must not include the run yet: 30 stored and 5 this run
// show 35 of 50.
int PlayerObjectives::GetObjectiveProgressDuringRun(const ObjectiveProtoData* objective, bool isWeekly) {
  const ConditionProtoData* c = objective != nullptr ? objective->FirstCondition() : nullptr;
  if (c == nullptr) return 0;
  const int e = objective->_environmentID;
  const int p = c->_earnedStatValue;
  const int t = c->_statValue;
  if (!isWeekly && c->_timeType == ObjectiveTimeType::LifeTime) {
    return ClampProgress(ObjectivesDataUpdater::GetStatForLifetimeObjectiveType(c->_type, e), p, t);
  }
  if (c->_timeType == ObjectiveTimeType::PerRun) {
    // The lower bound is 0 here, not the stored best, so a per-run objective shows what this run
    // has reached.
    return ClampProgress(ObjectivesDataUpdater::GetStatForObjectiveType(c->_type, e), 0, t);
  }
  if (c->_timeType == ObjectiveTimeType::OverTime) {
    return ClampProgress(SafeMath::SaturatingAdd(p, ObjectivesDataUpdater::GetStatForObjectiveType(c->_type, e)),
                         p, t);
  }
  // Reached by time types not handled above and by weekly objectives marked LifeTime.
  return 0;
}

// Stores over-time progress as the base that UpdateObjectiveStat adds the next run to. It belongs
// after a run's last update. If the run's statistics still counted afterwards they would be added
// again: 52 recorded with 12 still counted would give 64.
void PlayerObjectives::RecordOverTimeStats() {
  PlayerStats* player = Player();
  if (player == nullptr) return;
  const auto record = [player](const ObjectiveProtoData* objective) {
    const ConditionProtoData* c = objective != nullptr ? objective->FirstCondition() : nullptr;
    if (c != nullptr && c->_timeType == ObjectiveTimeType::OverTime) {
      player->recordedOverTimeStats[objective->_id] = c->_earnedStatValue;
    }
  };
  for (const auto& objective : ObjectivesManager::LegendaryObjectives()) record(objective.get());
  const ChallengeLists& challenges = ObjectivesContext::Shared().challenges;
  // Either challenge list may be unset, and the slots and legendary objectives are recorded all
  // the same.
  for (const ObjectiveList* list : {challenges.weekly, challenges.team}) {
    if (list == nullptr) continue;
    for (const auto& objective : *list) record(objective.get());
  }
  for (const auto& slot : player->objectivesActive) record(SlotRecord(slot).get());
}

int PlayerObjectives::GetRecordedOverTimeStat(int id) {
  PlayerStats* player = Player();
  if (player == nullptr) return 0;
  // Asking for an unknown id also creates its entry at 0, so a read can add to the player's data.
  return player->recordedOverTimeStats.try_emplace(id, 0).first->second;
}

void PlayerObjectives::RecordLegendaryProgress() {
  if (PlayerStats* player = Player()) RecordLegendaryProgress(*player);
}

// Takes the player as an argument, so the profile can pass its own without going through Player().
// InitializeLegendaryProgress later copies these values back.
void PlayerObjectives::RecordLegendaryProgress(PlayerStats& player) {
  for (const auto& objective : ObjectivesManager::LegendaryObjectives()) {
    if (!objective) continue;
    // The entry is made even for an objective without a condition, which then keeps the stored
    // value or 0.
    int& stored = player.legendaryProgress.try_emplace(objective->_id, 0).first->second;
    if (const ConditionProtoData* c = objective->FirstCondition()) stored = c->_earnedStatValue;
  }
}

// The index is a position in the legendary list, not an objective id. One outside the list gives
// null.
ObjectiveRef PlayerObjectives::UpdateLegendaryObjectiveStat(int index) {
  const auto& legendary = ObjectivesManager::LegendaryObjectives();
  if (index < 0 || static_cast<std::size_t>(index) >= legendary.size()) return nullptr;
  const ObjectiveRef& objective = legendary[static_cast<std::size_t>(index)];
  UpdateObjectiveStat(objective.get());
  return objective;
}

void PlayerObjectives::ClearObjectivesEarnedDuringRun() {
  if (PlayerStats* player = Player()) player->objectivesEarnedDuringRun.clear();
}

// Chooses a new objective for the slot and overwrites what was there, without marking the old one
// as earned; callers do that first when it is due. Nothing is saved here. The result is null when
// no candidate was found, and the slot is then empty.
ObjectiveRef PlayerObjectives::RefillObjectiveForIndex(int slot) {
  PlayerStats* player = Player();
  if (player == nullptr || slot < 0) return nullptr;
  const int earned = static_cast<int>(player->objectivesEarned.size());
  // The first objective ever has difficulty 1. After that, the rank and the position within a
  // group of three decide: with 7 earned, the position is 7 % 3 = 1.
  const int wanted = earned == 0 ? 1 : ObjectiveLevelManager::GetDifficulty(player->GetCurrentRank(), earned % 3);
  const int d = wanted >= 0 ? wanted : 0;
  // These references keep the records alive while the ladder holds raw pointers to them. The slot
  // being refilled still holds its old objective, so the strictest step also avoids that
  // objective's category.
  const ObjectiveRef s0 = SlotAt(*player, 0), s1 = SlotAt(*player, 1), s2 = SlotAt(*player, 2);

  // Relax one slot's category at a time, then the exact difficulty, then try harder ones.
  const struct {
    const ObjectiveProtoData *a, *b, *c;
    bool exact;
  } ladder[] = {
      {s0.get(), s1.get(), s2.get(), true}, {s0.get(), s1.get(), nullptr, true}, {s0.get(), nullptr, nullptr, true},
      {nullptr, nullptr, nullptr, true},    {nullptr, nullptr, nullptr, false},
  };
  ObjectiveList candidates;
  for (const auto& step : ladder) {
    candidates = ObjectivesManager::GetObjectivesByDifficultyWithThreeCategoriesRemoved(d, step.a, step.b, step.c,
                                                                                       step.exact);
    if (!candidates.empty()) break;
  }
  // Runs only when the whole ladder found nothing. With a wanted difficulty of 2, the last step
  // already allowed up to 2, so this allows up to 3, then 4, and stops after 7. A wanted value of
  // zero or less starts at 1.
  for (int k = wanted > 0 ? wanted + 1 : 1; candidates.empty() && k <= 7; ++k) {
    candidates = ObjectivesManager::GetObjectivesByDifficultyWithThreeCategoriesRemoved(k, nullptr, nullptr, nullptr,
                                                                                       false);
  }

  ObjectiveRef choice;
  // With no candidates there is no index to draw, and the choice stays null.
  if (!candidates.empty()) {
    const int pick = engine::GameRandom::Shared().Range(0, static_cast<int>(candidates.size()));
    choice = candidates[static_cast<std::size_t>(pick)];
  }
  auto& slots = player->objectivesActive;
  std::shared_ptr<ProfileObjective> entry = choice ? std::make_shared<SlotObjective>(choice) : nullptr;
  // A slot past the end is appended and not placed at its own index, so new slots have to be
  // filled in ascending order. Slot 2 of an empty list would land at index 0.
  if (static_cast<std::size_t>(slot) >= slots.size()) {
    slots.push_back(std::move(entry));
  } else {
    slots[static_cast<std::size_t>(slot)] = std::move(entry);
  }
  return choice;
}

void PlayerObjectives::RefillObjectives() {
  PlayerStats* player = Player();
  // With an empty catalogue every choice would be null, and the loop would overwrite slots without
  // a readable record, held ones among them, with empty entries.
  if (player == nullptr || ObjectivesManager::Objectives().empty()) return;
  for (int slot = 0; slot < 3; ++slot) {
    const ObjectiveRef current = SlotAt(*player, slot);
    // An objective only a world change can feed, while none can happen, never moves: it has
    // no progress to lose, and the slot takes another.
    const bool stuck = current && !ObjectivesManager::WorldChangesPossible() && ObjectivesManager::NeedsWorldChange(*current);
    if (current && !current->IsComplete() && !stuck) continue;
    // Replaced without going into objectivesEarned, so it does not raise the difficulty and can be
    // offered again once the world can change.
    if (stuck) {
      RefillObjectiveForIndex(slot);
      continue;
    }
    // This must come before the refill, which reads the length of the earned list for the
    // difficulty and its ids to avoid repeats.
    if (current) AddOnce(player->objectivesEarned, current->_id);
    RefillObjectiveForIndex(slot);
  }
}

ObjectiveRef PlayerObjectives::GetActiveObjectiveFromIndex(int objectiveIndex) {
  PlayerStats* player = Player();
  return player != nullptr ? SlotAt(*player, objectiveIndex) : nullptr;
}

// An objective without a title gives a key that ends in the dot.
std::string PlayerObjectives::AchievementKey(const ObjectiveProtoData& objective) {
  return ObjectivesContext::Shared().bundleIdentifier + "." + objective._title.value_or("");
}

namespace {

int FirstConditionProgress(const ObjectiveProtoData& objective) {
  const ConditionProtoData* c = objective.FirstCondition();
  return c != nullptr ? c->_earnedStatValue : 0;
}

int FirstConditionTarget(const ObjectiveProtoData& objective) {
  const ConditionProtoData* c = objective.FirstCondition();
  return c != nullptr ? c->_statValue : 0;
}

// The category field receives the icon name, not the category itself. Progress and completion are
// left to the caller, because they change during the update.
void DescribeRow(const ObjectiveProtoData& objective, RunFoldRow& row) {
  row.objectiveId = objective._id;
  row.title = objective._title.value_or("");
  row.category = std::string(ObjectivesManager::GetIconName(objective._category));
  row.target = FirstConditionTarget(objective);
  row.endsAt = objective._endDate.Seconds();
}

}  // namespace

// Returns true only when the slot's objective was completed. The row is filled either way with the
// progress and rank known so far, so an unfinished objective can still be shown.
bool PlayerObjectives::CompleteSlotAfterRun(int slot, RunFoldRow* row) {
  PlayerStats* player = Player();
  if (player == nullptr) return false;
  RunFoldRow scratch;
  // Without a caller's row the values go into a local one, which saves a null test at each
  // assignment.
  RunFoldRow& out = row != nullptr ? *row : scratch;
  out.rankBefore = out.rankAfter = player->GetCurrentRank();
  if (const ObjectiveRef before = SlotAt(*player, slot)) {
    DescribeRow(*before, out);
    // Copied before the update, which writes to this same record; afterwards the old value would
    // be gone.
    out.progressBefore = FirstConditionProgress(*before);
  }
  UpdateObjectiveStat(slot);
  const ObjectiveRef objective = SlotAt(*player, slot);
  if (objective) out.progressAfter = FirstConditionProgress(*objective);
  if (!objective || !objective->IsComplete()) return false;
  // The rank is read before the id joins the earned list and again after it, and the difference
  // gives the levels to pay. Going from rank 4 to 5 pays level 4 once, and an unchanged rank pays
  // nothing.
  const int rankBefore = player->GetCurrentRank();
  player->objectivesEarned.push_back(objective->_id);
  player->objectivesEarnedDuringRun.push_back(objective->_title.value_or(""));
  // An objective worth no points gets no achievement entry, but it still counts as earned.
  if (objective->_pointValue > 0) ObjectivesDataUpdater::objectivesQueue().push_back(AchievementKey(*objective));
  out.completed = true;
  out.rankAfter = player->GetCurrentRank();
  // Every level finished by this objective pays once, read against the rank just before it.
  for (int level = rankBefore; level < out.rankAfter; ++level) out.rewards.push_back(GrantLevelReward(level));
  // Refilling comes after the id is recorded, so the finished objective cannot be chosen again. If
  // nothing fits, the refill fields of the row stay as they were.
  if (const ObjectiveRef refill = RefillObjectiveForIndex(slot)) {
    out.refilledId = refill->_id;
    out.refilledTitle = refill->_title.value_or("");
    out.refilledCategory = std::string(ObjectivesManager::GetIconName(refill->_category));
    out.refilledProgress = FirstConditionProgress(*refill);
    out.refilledTarget = FirstConditionTarget(*refill);
  }
  return true;
}

// Adds one row for each of the three slots, including empty and unfinished ones, so a row's
// position matches its slot when the vector starts empty. The profile is saved once, after all
// slots are done.
void PlayerObjectives::CompleteSlotsAfterRun(std::vector<RunFoldRow>* rows) {
  for (int slot = 0; slot < 3; ++slot) {
    RunFoldRow row;
    CompleteSlotAfterRun(slot, &row);
    if (rows != nullptr) rows->push_back(std::move(row));
  }
  SaveProfile();
}

// Handles the first three challenges at most. A null challenge adds no row, so the number of rows
// can be smaller. Nothing is saved here, so the caller must save the profile afterwards.
void PlayerObjectives::CompleteWeeklyChallengesAfterRun(const ObjectiveList& weekly, std::vector<RunFoldRow>* rows) {
  PlayerStats* player = Player();
  if (player == nullptr) return;
  // This setting marks each handled challenge as completed in its row without raising the
  // challenge's own progress.
  const bool completeAll = Settings::GetBool("complete-all-weeklychallenges", false);
  auto& context = ObjectivesContext::Shared();
  constexpr std::size_t kRows = 3;
  for (std::size_t i = 0; i < weekly.size() && i < kRows; ++i) {
    ObjectiveProtoData* challenge = weekly[i].get();
    if (challenge == nullptr) continue;
    RunFoldRow row;
    DescribeRow(*challenge, row);
    row.rankBefore = row.rankAfter = player->GetCurrentRank();
    // Progress as it stood when the run started (challenges complete as the run goes, so
    // the list's own state says nothing about what this run did); none backed up reads 0.
    const std::map<int, int>& atRunStart = ObjectivesManager::PreviousWeeklyObjectiveStats();
    const auto backedUp = atRunStart.find(challenge->_id);
    row.progressBefore = backedUp != atRunStart.end() ? backedUp->second : 0;
    const ConditionProtoData* first = challenge->FirstCondition();
    // With a target of 10, a backed-up 10 means an earlier run had finished it, and a backed-up 9
    // means it had not. A challenge without a condition counts as unfinished.
    const bool completeBefore = first != nullptr && row.progressBefore >= first->_statValue;
    UpdateObjectiveStat(challenge, true);
    row.progressAfter = FirstConditionProgress(*challenge);
    row.completed = completeAll || challenge->IsComplete();
    if (row.completed) {
      // Only a challenge this run completed is news of this run.
      if (!completeBefore) {
        player->objectivesEarnedDuringRun.push_back(challenge->_title.value_or(""));
        if (challenge->_pointValue > 0) ObjectivesDataUpdater::objectivesQueue().push_back(AchievementKey(*challenge));
      }
      auto& unclaimed = player->objectivesUnclaimed;
      // Payment depends on the unclaimed list alone, so a challenge finished earlier but not yet
      // claimed is paid here too. Removing the id first keeps ClaimReward from paying it again.
      if (const auto it = std::find(unclaimed.begin(), unclaimed.end(), challenge->_id); it != unclaimed.end()) {
        unclaimed.erase(it);
        GrantChallengeReward(challenge->_rewardType, challenge->_rewardValue);
        // The -1 stands where GrantLevelReward puts the level, since a challenge reward belongs to
        // none.
        row.rewards.push_back({challenge->_rewardType, challenge->_rewardValue, -1});
        if (context.clearOneShotEvent) context.clearOneShotEvent(challenge->_id);
      }
    }
    if (rows != nullptr) rows->push_back(std::move(row));
  }
}

// Returns the level's reward for display, even when there is no player to receive it. Each call
// pays again, so the caller must pass each finished level once.
RunFoldReward PlayerObjectives::GrantLevelReward(int level) {
  const RankRewardType type = ObjectiveLevelManager::GetRankRewardTypeForLevel(level);
  const int value = ObjectiveLevelManager::GetRankRewardQuanityOrItemForLevel(level);
  const RunFoldReward paid{type, value, level};
  PlayerStats* player = Player();
  if (player == nullptr) return paid;
  switch (type) {
    case RankRewardType::Coins: player->coinCount = SafeMath::SaturatingAdd(player->coinCount, value); break;
    case RankRewardType::Gems:
      player->specialCurrencyCount = SafeMath::SaturatingAdd(player->specialCurrencyCount, value);
      break;
    case RankRewardType::Multipliers: break;  // counted by the permanent score multiplier from now on
    // Every remaining type is handed to the consumable store with its value as the amount or item.
    // Without a store only a warning is logged.
    default:
      if (ObjectivesContext::Shared().earnConsumable) {
        ObjectivesContext::Shared().earnConsumable(type, value);
      } else {
        KX::WARN("No consumable store to pay level {0}'s reward", level);
      }
      break;
  }
  return paid;
}

// Differs from the level reward in the multiplier, which is added to the profile's own challenge
// multiplier here. A missing consumable store is passed over without a warning.
void PlayerObjectives::GrantChallengeReward(RankRewardType type, int value) {
  PlayerStats* player = Player();
  if (player == nullptr) return;
  switch (type) {
    case RankRewardType::Coins: player->coinCount = SafeMath::SaturatingAdd(player->coinCount, value); break;
    case RankRewardType::Gems:
      player->specialCurrencyCount = SafeMath::SaturatingAdd(player->specialCurrencyCount, value);
      break;
    case RankRewardType::Multipliers:
      if (GameProfile* profile = GameProfile::SharedInstance()) {
        profile->ChallengeScoreMultiplier = SafeMath::SaturatingAdd(profile->ChallengeScoreMultiplier, value);
      }
      break;
    default:
      if (ObjectivesContext::Shared().earnConsumable) ObjectivesContext::Shared().earnConsumable(type, value);
      break;
  }
}

// Pays a waiting reward once. The source decides only who pays; whether payment is due depends on
// the id being in objectivesUnclaimed.
bool PlayerObjectives::ClaimReward(int objectiveId, ObjectiveRewardSource source) {
  auto& context = ObjectivesContext::Shared();
  // The pending event is cleared even when the claim then fails, so a notice for a reward already
  // taken does not stay.
  if (context.clearOneShotEvent) context.clearOneShotEvent(objectiveId);
  PlayerStats* player = Player();
  if (player == nullptr) return false;
  auto& unclaimed = player->objectivesUnclaimed;
  const auto it = std::find(unclaimed.begin(), unclaimed.end(), objectiveId);
  if (it == unclaimed.end()) return false;
  // The id is removed before the payment, so a second claim, even one made while the payment runs,
  // finds nothing and returns false. Only one entry goes if the id is listed twice.
  unclaimed.erase(it);
  // The weekly, legendary and activity rewards keep their order; only the claimed list pays.
  switch (source) {
    case ObjectiveRewardSource::Challenge:
      if (context.rewardChallenge) context.rewardChallenge(objectiveId);
      break;
    case ObjectiveRewardSource::Legendary: ObjectivesManager::RewardLegendaryObjective(objectiveId); break;
    case ObjectiveRewardSource::Activity: ObjectivesManager::RewardActivityObjective(objectiveId); break;
  }
  // Saving after the payment puts the new balance and the shortened unclaimed list into the same
  // save.
  SaveProfile();
  return true;
}
