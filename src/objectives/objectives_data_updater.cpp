/*
 * Turns reported gameplay events into totals and finished objectives. ChangeGenericStat is the
 * centre: it updates the run's total, the current environment's row, the activity progress and the
 * player's lifetime totals, in that order, and only then runs the completion checks. The hub's own
 * state is one HubState for the whole process, and nothing here locks it, so concurrent calls
 * would race. At run start Clear has to come before LogEnvironmentVisited for the starting set,
 * because it empties the list of visited sets.
 */
#include "objectives/objectives_data_updater.h"

#include <algorithm>
#include <cmath>

#include "common/kx.h"
#include "objectives/objectives_context.h"
#include "objectives/objectives_manager.h"
#include "objectives/player_objectives.h"
#include "profile/player_stats.h"
#include "common/safe_math.h"

namespace {

constexpr float kActivityDistancePerEnvironment = 1500.0f;
constexpr float kActivityJumpsPerEnvironment = 15.0f;

struct HubState {
  ObjectivesDataUpdater::StatRow perRun{};
  std::vector<ObjectivesDataUpdater::StatRow> perEnvironment;
  std::vector<std::string> queue;
  std::vector<int> visitedThisRun;
  // Lifetime totals add up in double precision here; the player's record keeps the single
  // precision copy it saves. A stored value that no longer matches (a reload) is taken afresh.
  const PlayerStats* lifetimeOwner = nullptr;
  // Keyed by environment set, with -1 for the total over all sets. A new key starts as zeros,
  // which ChangeLifetime replaces with the stored value before adding.
  std::map<int, std::array<double, kObjectiveLifetimeStatCount>> lifetime;
  bool lifetimeEntriesEnsured = false;
};

HubState& State() {
  static HubState state;
  return state;
}

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Keeps an id single in the unclaimed list even when objectives from two lists share that number
// and both complete.
void AddOnce(std::vector<int>& ids, int id) {
  if (!Contains(ids, id)) ids.push_back(id);
}

// The hook wins over the player's saved set; with neither hook nor player the answer is 0.
int CurrentEnvironment() {
  auto& context = ObjectivesContext::Shared();
  if (context.currentEnvironmentId) return context.currentEnvironmentId();
  const PlayerStats* player = PlayerObjectives::Player();
  return player != nullptr ? player->savedEnvSet : 0;
}

// One row per environment set identifier from 0 to the listed count.
void EnsureEnvironmentRows() {
  const auto rows = static_cast<std::size_t>(PlayerObjectives::EnvironmentSetCount()) + 1;
  // Rows are only ever added, so totals already counted survive a higher set count. With 5 sets
  // there are 6 rows, for 0 to 5. Growing can move the rows in memory, so a reference to one must
  // not be held across this call.
  if (State().perEnvironment.size() < rows) State().perEnvironment.resize(rows, ObjectivesDataUpdater::StatRow{});
}

void EnsureLifetimeEntries(PlayerStats& player) {
  HubState& state = State();
  // The accumulators belong to one player record, recognised by its address. A different record
  // drops them, so that one player's totals don't carry over to another.
  if (state.lifetimeOwner != &player) {
    state.lifetimeOwner = &player;
    state.lifetime.clear();
    state.lifetimeEntriesEnsured = false;
  }
  if (state.lifetimeEntriesEnsured) return;
  for (int env = -1; env <= PlayerObjectives::EnvironmentSetCount(); ++env) player.LifetimeStatsFor(env);
  state.lifetimeEntriesEnsured = true;
}

void ChangeLifetime(PlayerStats& player, int env, int index, float qty, bool absolute) {
  std::vector<float>& stored = player.LifetimeStatsFor(env);
  const auto cell = static_cast<std::size_t>(index);
  if (cell >= stored.size()) return;
  double& total = State().lifetime[env][cell];
  // Compares in single precision, because that is all the record keeps. At 16777216 a float can't
  // hold one more: adding 1 leaves the stored value as it was while the double holds 16777217. The
  // two still match here, so the next 1 gives 16777218 in both. Adding straight to the float would
  // stay stuck.
  if (static_cast<float>(total) != stored[cell]) total = stored[cell];
  total = absolute ? static_cast<double>(qty) : total + static_cast<double>(qty);
  stored[cell] = static_cast<float>(total);
}

void ApplyActivityHooks(ObjectiveType type, float qty, int env) {
  for (const auto& objective : ObjectivesManager::ActivityObjectives()) {
    ConditionProtoData* c = objective ? objective->FirstCondition() : nullptr;
    if (c == nullptr) continue;
    if (type == ObjectiveType::Distance && c->_type == ObjectiveType::Activity1) {
      float& ran = c->_actiEarnedStatForEnvs[env];
      // The cap applies to each set separately: 1400 already run plus a report of 200 stops at
      // 1500.
      ran = std::min(ran + qty, kActivityDistancePerEnvironment);
    } else if (type == ObjectiveType::JumpOverPassed && c->_type == ObjectiveType::Activity2) {
      float& jumps = c->_actiEarnedStatForEnvs[env];
      // The fraction of a report is dropped before it is added: 3 jumps plus 2.7 gives 5, and 14
      // plus 2 stops at 15.
      jumps = SafeMath::SafeClamp(jumps + std::trunc(qty), 0.0f, kActivityJumpsPerEnvironment);
    }
  }
}

void Announce(int id, ObjectiveNotice notice, std::string_view sprite, std::string_view textKey) {
  auto& context = ObjectivesContext::Shared();
  if (context.sendOneShotEvent) context.sendOneShotEvent(id, notice);
  if (context.showPopup) context.showPopup(sprite, textKey);
}

void CheckActivity(PlayerStats& player, ObjectiveType type) {
  for (const auto& objective : ObjectivesManager::ActivityObjectives()) {
    const ConditionProtoData* c = objective ? objective->FirstCondition() : nullptr;
    // Skipping finished objectives keeps later events from announcing them again.
    if (c == nullptr || c->IsComplete()) continue;
    const int before = c->_earnedStatValue;
    PlayerObjectives::UpdateObjectiveStat(objective.get(), false, type);
    // c points into the record that UpdateObjectiveStat works on, so comparing with the value read
    // before the call shows whether progress rose. Events that add no progress cause no save.
    if (c->_earnedStatValue > before) ObjectivesManager::SaveActivityObjectives();
    if (!c->IsComplete()) continue;
    AddOnce(player.objectivesUnclaimed, objective->_id);
    Announce(objective->_id, ObjectiveNotice::ActivityChallengeCompleted, "icon_objectives_activity",
             "Msg_ActivityChallCompleted");
  }
}

void CheckLegendary(PlayerStats& player, ObjectiveType type) {
  const int index = static_cast<int>(type);
  auto& quick = ObjectivesManager::QuickAccessLegendaryObjectives();
  if (index < 0 || static_cast<std::size_t>(index) >= quick.size()) return;
  ObjectiveList& list = quick[static_cast<std::size_t>(index)];
  // Completed entries leave the list while it is walked; the index only moves past kept ones.
  for (std::size_t i = 0; i < list.size();) {
    // A copy of the shared pointer, not a reference into the list: the erase below destroys the
    // list's own pointer, and the objective is still needed afterwards for its id, points and key.
    const ObjectiveRef objective = list[i];
    const ConditionProtoData* c = objective ? objective->FirstCondition() : nullptr;
    if (c == nullptr) {
      ++i;
      continue;
    }
    if (c->_type != type) {
      KX::WARN("Incorrect type! Objective '{0}' somehow got put in the wrong slot of QuickAccessLegendaryObjectives",
               objective->_title.value_or(""));
      ++i;
      continue;
    }
    if (Contains(player.legendaryObjectivesEarned, objective->_id)) {
      ++i;
      continue;
    }
    PlayerObjectives::UpdateObjectiveStat(objective.get(), false, type);
    if (!c->IsComplete()) {
      ++i;
      continue;
    }
    player.legendaryObjectivesEarned.push_back(objective->_id);
    // The next entry slides into position i, so i stays put. Erasing the second of three leaves
    // the third at index 1, where the loop looks next.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    auto& context = ObjectivesContext::Shared();
    // Raises the same two hooks as Announce, but separately, so that the id is unclaimed and any
    // key is queued before the popup appears.
    if (context.sendOneShotEvent) context.sendOneShotEvent(objective->_id, ObjectiveNotice::LegendaryChallengeCompleted);
    AddOnce(player.objectivesUnclaimed, objective->_id);
    if (objective->_pointValue > 0) {
      const std::string key = PlayerObjectives::AchievementKey(*objective);
      State().queue.push_back(key);
      KX::LOG("complete objective {0}", key);
    }
    if (context.showPopup) context.showPopup("icon_objectives_legendary", "Msg_LegendaryCompleted");
  }
}

void CheckChallenges(PlayerStats& player, ObjectiveType type) {
  const ChallengeLists& challenges = ObjectivesContext::Shared().challenges;
  if (challenges.weekly != nullptr && challenges.weeklyEarned != nullptr) {
    for (const auto& objective : *challenges.weekly) {
      const ConditionProtoData* c = objective ? objective->FirstCondition() : nullptr;
      // An earned weekly challenge gets no further updates. The team loop below tests its earned
      // list only after updating, so a player's own share keeps being updated after the team has
      // finished.
      if (c == nullptr || c->_type != type || Contains(*challenges.weeklyEarned, objective->_id)) continue;
      PlayerObjectives::UpdateObjectiveStat(objective.get(), true, type);
      if (!c->IsComplete()) continue;
      challenges.weeklyEarned->push_back(objective->_id);
      AddOnce(player.objectivesUnclaimed, objective->_id);
      Announce(objective->_id, ObjectiveNotice::WeeklyChallengeCompleted, "icon_objectives_weekly",
               "Msg_WeeklyChallCompleted");
    }
  }
  if (challenges.team != nullptr && challenges.teamEarned != nullptr) {
    for (const auto& objective : *challenges.team) {
      const ConditionProtoData* c = objective ? objective->FirstCondition() : nullptr;
      if (c == nullptr || c->_type != type) continue;
      PlayerObjectives::UpdateObjectiveStat(objective.get(), true, type);
      // Own and neighbour progress count together: 60 and 45 meet a target of 100. The sum is
      // taken in 64 bits because two large int values could overflow.
      const std::int64_t together = static_cast<std::int64_t>(c->_earnedStatValue) + c->_earnedNeighborValue;
      if (Contains(*challenges.teamEarned, objective->_id) || together < c->_statValue) continue;
      challenges.teamEarned->push_back(objective->_id);
      AddOnce(player.objectivesUnclaimed, objective->_id);
      Announce(objective->_id, ObjectiveNotice::TeamChallengeCompleted, "icon_objectives_weekly", "Msg_TeamComplete");
    }
  }
}

}  // namespace

void ObjectivesDataUpdater::AddToGenericStat(ObjectiveType type, float qty) {
  auto& context = ObjectivesContext::Shared();
  if (context.isTutorialRunWithRunnerAlive && context.isTutorialRunWithRunnerAlive()) return;
  ChangeGenericStat(type, qty, false);
}

void ObjectivesDataUpdater::SetGenericStat(ObjectiveType type, float qty) { ChangeGenericStat(type, qty, true); }

void ObjectivesDataUpdater::ChangeGenericStat(ObjectiveType type, float qty, bool absolute) {
  const int index = StatIndex(type);
  // TotalObjectivesCount ends up here, since it is a count of the statistics and has no column.
  if (index < 0) {
    KX::WARN("Statistic {0} has no run total; change ignored", static_cast<int>(type));
    return;
  }
  HubState& state = State();
  const auto column = static_cast<std::size_t>(index);
  state.perRun[column] = absolute ? qty : state.perRun[column] + qty;

  const int env = CurrentEnvironment();
  EnsureEnvironmentRows();
  // A set without a row, such as -1, still counts in the run total above.
  if (env >= 0 && static_cast<std::size_t>(env) < state.perEnvironment.size()) {
    float& cell = state.perEnvironment[static_cast<std::size_t>(env)][column];
    cell = absolute ? qty : cell + qty;
  }

  ApplyActivityHooks(type, qty, env);

  if (PlayerStats* player = PlayerObjectives::Player()) {
    EnsureLifetimeEntries(*player);
    if (static_cast<std::size_t>(index) < kObjectiveLifetimeStatCount) {
      ChangeLifetime(*player, -1, index, qty, absolute);
      // The -1 entry has just been changed, so a current set of -1 must not add the same quantity
      // to it again.
      if (env != -1) ChangeLifetime(*player, env, index, qty, absolute);
    }
  }
  CheckForCompletedObjectives(type);
}

int ObjectivesDataUpdater::GetGenericStat(ObjectiveType type) {
  const int index = StatIndex(type);
  // Cuts off the fraction instead of rounding, so 99.9 reads as 99 and a target of 100 isn't met
  // early.
  return index < 0 ? 0 : SafeMath::TruncateToInt(State().perRun[static_cast<std::size_t>(index)]);
}

int ObjectivesDataUpdater::GetEnvironmentStat(ObjectiveType type, int env) {
  // A negative set means the whole run, whatever set the events happened in.
  if (env < 0) return GetGenericStat(type);
  const int index = StatIndex(type);
  const auto& rows = State().perEnvironment;
  if (index < 0 || static_cast<std::size_t>(env) >= rows.size()) return 0;
  return SafeMath::TruncateToInt(rows[static_cast<std::size_t>(env)][static_cast<std::size_t>(index)]);
}

int ObjectivesDataUpdater::GetStatForObjectiveType(ObjectiveType type, int env) {
  const PlayerStats* player = PlayerObjectives::Player();
  // The two unlock statistics are read from what the player owns, so they ignore the set and don't
  // restart with a run.
  switch (type) {
    case ObjectiveType::UnlockPowerups:
      return player != nullptr ? static_cast<int>(player->powersPurchased.size()) : 0;
    case ObjectiveType::UnlockConsumables:
      return player != nullptr ? static_cast<int>(player->consumablesPurchasedQuantity.size()) : 0;
    case ObjectiveType::PassTheCornfields:
    case ObjectiveType::DistanceWithoutTransition:
      return 0;
    default:
      return GetEnvironmentStat(type, env);
  }
}

int ObjectivesDataUpdater::GetStatForLifetimeObjectiveType(ObjectiveType type, int env) {
  const int index = StatIndex(type);
  // -1 says that the statistic keeps no lifetime total, while 0 says that nothing is recorded yet.
  // EnvironmentsVisitedSingleRun, at 24, is the last one with a total; LifetimeObjectivesCount, at
  // 25, gives -1.
  if (index < 0 || static_cast<std::size_t>(index) >= kObjectiveLifetimeStatCount) return -1;
  const PlayerStats* player = PlayerObjectives::Player();
  if (player == nullptr) return 0;
  const auto entry = player->lifetimeStats.find(env);
  if (entry == player->lifetimeStats.end() || static_cast<std::size_t>(index) >= entry->second.size()) return 0;
  return SafeMath::TruncateToInt(entry->second[static_cast<std::size_t>(index)]);
}

void ObjectivesDataUpdater::CheckForCompletedObjectives(ObjectiveType type) {
  PlayerStats* player = PlayerObjectives::Player();
  // Without a player the run totals still add up, but no objective is tested.
  if (player == nullptr) return;
  CheckActivity(*player, type);
  CheckLegendary(*player, type);
  CheckChallenges(*player, type);
}

void ObjectivesDataUpdater::LogEnvironmentVisited(int destinationEnvironmentId) {
  // The two lists are independent: a set known from an earlier run adds nothing to the all-time
  // count but still counts once for this run.
  if (PlayerStats* player = PlayerObjectives::Player(); player != nullptr &&
                                                       !Contains(player->environmentsVisited, destinationEnvironmentId)) {
    player->environmentsVisited.push_back(destinationEnvironmentId);
    AddToGenericStat(ObjectiveType::EnvironmentsVisitedAllTime, 1.0f);
  }
  auto& visited = State().visitedThisRun;
  if (!Contains(visited, destinationEnvironmentId)) {
    visited.push_back(destinationEnvironmentId);
    AddToGenericStat(ObjectiveType::EnvironmentsVisitedSingleRun, 1.0f);
  }
}

void ObjectivesDataUpdater::Clear() {
  // Recording and saving come first, while the totals still hold the run that is ending; after the
  // fill below they would see zeros. Lifetime totals and the queue of achievement keys are left
  // alone.
  PlayerObjectives::RecordOverTimeStats();
  if (const auto& save = ObjectivesContext::Shared().challenges.save) save();
  HubState& state = State();
  state.perRun.fill(0.0f);
  EnsureEnvironmentRows();
  // Every set's row starts the run at zero, the first set's included: a run in set 0 must
  // not inherit the previous run's totals there.
  for (auto& row : state.perEnvironment) row.fill(0.0f);
  state.visitedThisRun.clear();
}

bool ObjectivesDataUpdater::AreAnyWeeklyChallengesCompleted() {
  const PlayerStats* player = PlayerObjectives::Player();
  const ObjectiveList* weekly = ObjectivesContext::Shared().challenges.weekly;
  if (player == nullptr || weekly == nullptr) return false;
  for (const auto& objective : *weekly) {
    // Goes by the unclaimed list, not by the earned one, so an earned challenge whose id is no
    // longer waiting there doesn't count.
    if (objective && Contains(player->objectivesUnclaimed, objective->_id)) return true;
  }
  return false;
}

const ObjectivesDataUpdater::StatRow& ObjectivesDataUpdater::GenericStatsPerRun() { return State().perRun; }

const std::vector<ObjectivesDataUpdater::StatRow>& ObjectivesDataUpdater::EnvironmentSetStatsPerRun() {
  // Makes sure that the caller finds a row for each listed set even before the first event.
  EnsureEnvironmentRows();
  return State().perEnvironment;
}

std::vector<std::string>& ObjectivesDataUpdater::objectivesQueue() { return State().queue; }

const std::vector<int>& ObjectivesDataUpdater::EnvironmentsVisitedThisRun() { return State().visitedThisRun; }

// Also empties the queue and the visited list. The totals in the player's record stay, and the
// next change picks them up again.
void ObjectivesDataUpdater::ResetForTests() { State() = HubState{}; }
