/*
 * Keeps the weekly and team challenges in memory, merges a server's reply into them, pays their
 * rewards and stores them in a signed file. ApplyChallengesFromInit drives the flow: the file is
 * read once, the reply is reconciled with the lists, ended challenges leave and the result is
 * saved. After a run, CompleteChallenges pays the weekly ones that reached their targets. An id in
 * an earned list marks a completed challenge; the same id in the player's objectivesUnclaimed
 * means its reward is still owed, so PayUnclaimed and CompleteChallenges take it off there before
 * they pay.
 */
#include "objectives/weekly_objectives.h"

#include <algorithm>
#include <set>

#include "common/json_tools.h"
#include "common/kx.h"
#include "common/safe_math.h"
#include "engine/files.h"
#include "engine/resources.h"
#include "objectives/objectives_context.h"
#include "objectives/player_objectives.h"
#include "profile/game_profile.h"
#include "profile/player_stats.h"
#include "profile/save_load.h"

int WeeklyObjectives::_weeklyObjectiveCount = 0;
int WeeklyObjectives::_teamObjectiveCount = 0;
bool WeeklyObjectives::_areChallengesExpired = false;

namespace {

using engine::Json;

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

std::filesystem::path FilePath() { return engine::DataFolder::Path() / std::string(WeeklyObjectives::kFileName); }

// Earned ids are stored as numbers; a text holding a decimal number is read as well.
std::optional<int> ReadEarnedId(const Json& entry) {
  if (entry.is_number_integer()) return JSONTools::ReadInt(&entry);
  if (entry.is_string()) {
    const std::string text = entry.get<std::string>();
    std::size_t used = 0;
    try {
      const long value = std::stol(text, &used);
      // The whole text must be the number: "10001" is read, while "10001x" stops at 5 of 6
      // characters and is refused. The range test matters where long is wider than int; text that
      // stol cannot convert throws and ends as nullopt too.
      if (used == text.size() && value >= INT32_MIN && value <= INT32_MAX) return static_cast<int>(value);
    } catch (...) {
    }
  }
  return std::nullopt;
}

// Adds to the list without clearing it and leaves out ids it already holds. The limit counts
// entries looked at, not ids kept: with a limit of 3, the entries 10001, 10001, "x", 10002 yield
// only 10001.
void ReadEarned(const Json* list, std::vector<int>& into, std::size_t limit) {
  if (list == nullptr || !list->is_array()) return;
  std::size_t read = 0;
  for (const Json& entry : *list) {
    if (read++ >= limit) break;
    const auto id = ReadEarnedId(entry);
    if (id && !Contains(into, *id)) into.push_back(*id);
  }
}

Json EarnedJson(const std::vector<int>& list) {
  Json out = Json::array();
  for (const int id : list) out.push_back(id);
  return out;
}

Json ListJson(const ObjectiveList& list, bool team) {
  Json out = Json::array();
  for (const auto& challenge : list) {
    if (challenge) out.push_back(challenge->ToWebObjectiveDict(team));
  }
  return out;
}

// Summed in 64 bits because several large targets can pass the int range: two of 2,000,000,000
// make 4,000,000,000.
int64_t SumTargets(const ObjectiveProtoData& challenge) {
  int64_t sum = 0;
  for (const auto& c : challenge._conditionList) sum += c._statValue;
  return sum;
}

int64_t SumProgress(const ObjectiveProtoData& challenge) {
  int64_t sum = 0;
  // The cast comes before the addition, so the player's own value and the neighbor value are
  // already added in 64 bits.
  for (const auto& c : challenge._conditionList) sum += static_cast<int64_t>(c._earnedStatValue) + c._earnedNeighborValue;
  return sum;
}

// Without a sendOneShotEvent hook the notice is dropped.
void Notify(int id, ObjectiveNotice notice) {
  if (const auto& send = ObjectivesContext::Shared().sendOneShotEvent) send(id, notice);
}

}  // namespace

WeeklyObjectives& WeeklyObjectives::Shared() {
  static WeeklyObjectives weekly;
  return weekly;
}

// The hook runs before the list is handed out, so the caller sees what it changed. The result is
// the live list, not a copy. A hook that calls this getter or the earned one would start itself
// again.
ObjectiveList& WeeklyObjectives::GetWeeklyObjectives() {
  if (checkForChallenges) checkForChallenges();
  return weeklyObjectivesList;
}

std::vector<int>& WeeklyObjectives::GetEarnedWeeklyObjectiveList() {
  if (checkForChallenges) checkForChallenges();
  return earnedWeeklyObjectiveList;
}

bool WeeklyObjectives::IsWeeklyObjectiveIDLoaded(int id) const {
  return std::any_of(weeklyObjectivesList.begin(), weeklyObjectivesList.end(),
                     [id](const ObjectiveRef& c) { return c && c->_id == id; });
}

// Never returns null: an entry that is not an object is decoded as an empty one, so callers can
// read the id and the first condition at once and reject it by those.
ObjectiveRef WeeklyObjectives::DecodeChallengeJsonObject(const Json& challengeItem) {
  return std::make_shared<ObjectiveProtoData>(challengeItem.is_object() ? challengeItem : Json::object());
}

bool WeeklyObjectives::LoadChallenges() {
  const auto path = FilePath();
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // A file that is missing or can't be measured is no cause for a warning, as a player without
  // challenges has none.
  if (ec) return false;
  // The size is tested before the read, so an oversized file is never brought into memory.
  if (size > kMaxFileBytes) {
    KX::WARN("[WeeklyObjectives] {0} is {1} bytes, over the limit; ignored", kFileName, size);
    return false;
  }
  const auto text = engine::Files::Read(path);
  const auto root = text ? engine::ParseJson(*text) : std::nullopt;
  if (!root || !root->is_object() || !SaveLoad::Load(*root)) {
    KX::WARN("[WeeklyObjectives] {0} is not a signed file; ignored", kFileName);
    return false;
  }
  const Json* data = JSONTools::Member(*root, "data");
  if (data == nullptr || !data->is_object()) return false;
  if (const Json* active = JSONTools::Member(*data, "challengesActiveData"); active && active->is_array()) {
    for (const Json& entry : *active) {
      ObjectiveRef challenge = DecodeChallengeJsonObject(entry);
      const ConditionProtoData* first = challenge->FirstCondition();
      // The same tests as for a server entry: a first condition with a nonzero index, an id of at
      // least kFirstServerId and no repeat. Entries are added to the current list, which is why
      // ids already loaded are passed over.
      if (first == nullptr || first->_conditionIndex == 0 || challenge->_id < kFirstServerId ||
          IsWeeklyObjectiveIDLoaded(challenge->_id)) {
        continue;
      }
      weeklyObjectivesList.push_back(std::move(challenge));
    }
  }
  ReadEarned(JSONTools::Member(*data, "challengesEarned"), earnedWeeklyObjectiveList, kMaxWeeklyEarnedRead);
  if (const Json* team = JSONTools::Member(*data, "teamObjective"); team && team->is_array()) {
    // Unlike the weekly list, this one is replaced, but only when the file has the array;
    // otherwise the list in memory stays.
    _teamObjectiveList.clear();
    for (const Json& entry : *team) {
      ObjectiveRef challenge = DecodeChallengeJsonObject(entry);
      if (challenge->_id >= kFirstServerId) _teamObjectiveList.push_back(std::move(challenge));
    }
  }
  ReadEarned(JSONTools::Member(*data, "earnedTeamObjective"), _earnedTeamObjectiveList, SIZE_MAX);
  if (const Json* later = JSONTools::Member(*data, "challengesUpcoming"); later && later->is_array()) {
    upcoming_.clear();
    for (const Json& entry : *later) {
      ObjectiveRef challenge = DecodeChallengeJsonObject(entry);
      if (challenge->_id >= kFirstServerId) upcoming_.push_back(std::move(challenge));
    }
  }
  loaded_ = true;
  // The multiplier is not in the save's keeping: it comes back from the claimed challenges.
  RebuildMultiplier();
  return true;
}

bool WeeklyObjectives::SaveChallenges() {
  if (engine::Files::ReadOnly()) return false;
  // A player who never had a challenge gets no file.
  std::error_code ec;
  // Once a file exists it is written even when all lists are empty; otherwise the old challenges
  // would come back on the next load.
  if (weeklyObjectivesList.empty() && _teamObjectiveList.empty() && upcoming_.empty() &&
      earnedWeeklyObjectiveList.empty() && _earnedTeamObjectiveList.empty() && !std::filesystem::exists(FilePath(), ec)) {
    return true;
  }
  Json data = Json::object();
  data["challengesActiveData"] = ListJson(weeklyObjectivesList, false);
  data["challengesEarned"] = EarnedJson(earnedWeeklyObjectiveList);
  data["teamObjective"] = ListJson(_teamObjectiveList, true);
  data["earnedTeamObjective"] = EarnedJson(_earnedTeamObjectiveList);
  data["challengesUpcoming"] = ListJson(upcoming_, true);
  return engine::Files::WriteAtomic(FilePath(), engine::WriteJson(SaveLoad::Save(data)));
}

// Paying comes before clearing because RewardObjective finds a reward by looking the id up in the
// list. The team and upcoming lists are left alone.
void WeeklyObjectives::Reset() {
  PayUnclaimed(weeklyObjectivesList);
  weeklyObjectivesList.clear();
  earnedWeeklyObjectiveList.clear();
  SaveChallenges();
}

// The end moment itself counts as ended and the start moment as started: a challenge from 100 to
// 200 runs from 100 up to, but not including, 200.
bool WeeklyObjectives::HasEnded(const ObjectiveProtoData& challenge) {
  return challenge._endDate <= ObjectiveClock::UtcNow();
}

bool WeeklyObjectives::HasStarted(const ObjectiveProtoData& challenge) {
  return challenge._startDate <= ObjectiveClock::UtcNow();
}

bool WeeklyObjectives::ApplyChallengesFromInit(const Json* webChallengeList, int responseCode) {
  // Read from the file once; afterwards the lists in memory are the newest (a run may be
  // feeding them right now).
  if (!loaded_) LoadChallenges();
  // Set even when the load failed, so a later call doesn't read the file over lists that have
  // changed since.
  loaded_ = true;
  bool cleared = false;
  // 204 empties the weekly side and 200 replaces both lists, with a missing or non-array list
  // counting as empty. With other codes the current challenges stay and only the start and end
  // dates are applied.
  if (responseCode == 204) {
    Reset();
    cleared = true;
  } else if (responseCode == 200) {
    ObjectiveList weekly;
    ObjectiveList team;
    std::set<int> seen;
    if (webChallengeList != nullptr && webChallengeList->is_array()) {
      for (const Json& entry : *webChallengeList) {
        ObjectiveRef challenge = DecodeChallengeJsonObject(entry);
        const ConditionProtoData* first = challenge->FirstCondition();
        // The range test comes first, so a low id never enters the seen set. An id enters it
        // before its conditions are checked, so a later entry with the same id is skipped even if
        // the first one is dropped below.
        if (challenge->_id < kFirstServerId || !seen.insert(challenge->_id).second) {
          KX::WARN("[WeeklyObjectives] challenge id {0} is below {1} or repeated; skipped", challenge->_id,
                   kFirstServerId);
          continue;
        }
        if (first == nullptr || first->_conditionIndex == 0) {
          KX::WARN("[WeeklyObjectives] challenge {0} has no first condition with an index; skipped", challenge->_id);
          continue;
        }
        (challenge->_guildChallenge ? team : weekly).push_back(std::move(challenge));
      }
    }
    // Zeroed once ahead of both calls, as each adds its own share: a claimed weekly multiplier of
    // 2 and a claimed team one of 3 give 5. Zeroing inside Reconcile would lose the weekly share.
    if (GameProfile* profile = GameProfile::SharedInstance()) profile->ChallengeScoreMultiplier = 0;
    Reconcile(weeklyObjectivesList, std::move(weekly), earnedWeeklyObjectiveList, false);
    Reconcile(_teamObjectiveList, std::move(team), _earnedTeamObjectiveList, true);
  }
  if (!cleared) RemoveExpiredChallenges();
  SaveChallenges();
  // Counted after promotion and expiry, so the totals match the lists just saved.
  _weeklyObjectiveCount = static_cast<int>(weeklyObjectivesList.size());
  _teamObjectiveCount = static_cast<int>(_teamObjectiveList.size());
  return cleared;
}

// Makes the server's list the local one while keeping the player's progress. Targets, dates and
// rewards come from the server's record; earned values are copied from the old record. Multipliers
// already earned and claimed are added again, because the caller has set the total to zero.
void WeeklyObjectives::Reconcile(ObjectiveList& local, ObjectiveList remote, std::vector<int>& earnedLocal,
                                 bool isTeamChallenge) {
  const PlayerStats* player = PlayerObjectives::Player();
  GameProfile* profile = GameProfile::SharedInstance();
  std::set<int> handled;
  std::set<int> oldIds;
  // Taken from the local list alone and before it is cleared. A challenge that was waiting in
  // upcoming_ therefore still counts as new when it starts, and its notice is sent then.
  for (const auto& old : local) oldIds.insert(old->_id);
  auto findOld = [&](int id) -> ObjectiveRef {
    // Waiting challenges are searched as well, so one that moves between upcoming_ and the active
    // list keeps its earned values.
    for (const ObjectiveList* list : {&local, &upcoming_}) {
      for (const auto& old : *list) {
        if (old->_id == id) return old;
      }
    }
    return nullptr;
  };
  for (const auto& server : remote) {
    const ObjectiveRef old = findOld(server->_id);
    if (!old || !handled.insert(old->_id).second) continue;
    // A multiplier still on the unclaimed list is left out, since its later claim would add it a
    // second time.
    if (Contains(earnedLocal, old->_id) && old->_rewardType == RankRewardType::Multipliers && profile != nullptr &&
        (player == nullptr || !Contains(player->objectivesUnclaimed, old->_id))) {
      profile->ChallengeScoreMultiplier = SafeMath::SaturatingAdd(profile->ChallengeScoreMultiplier, old->_rewardValue);
    }
    for (auto& condition : server->_conditionList) {
      for (const auto& kept : old->_conditionList) {
        // Conditions are matched by index, not by position, so the server may reorder them. With
        // 40 earned on index 3 and a target changed from 100 to 120, the player continues at 40 of
        // 120.
        if (kept._conditionIndex == condition._conditionIndex) condition._earnedStatValue = kept._earnedStatValue;
      }
    }
  }
  if (isTeamChallenge) {
    // Team ids are dropped from the earned list once their challenge is no longer in the local
    // list, which keeps it short. Weekly earned ids stay.
    std::erase_if(earnedLocal, [&](int id) { return !oldIds.contains(id); });
  }
  // Challenges that have not started wait aside; the rest become the list, in server order.
  std::erase_if(upcoming_, [&](const ObjectiveRef& c) { return c->_guildChallenge == isTeamChallenge; });
  // Cleared only here because findOld reads this list and upcoming_ above. The upcoming erase
  // takes just this call's kind, so the team entries survive the weekly call.
  local.clear();
  for (auto& server : remote) {
    const bool isNew = !oldIds.contains(server->_id);
    if (!HasStarted(*server)) {
      upcoming_.push_back(std::move(server));
      continue;
    }
    // The notice needs the id, so it goes out before the record is moved into the list.
    if (isNew) Notify(server->_id, isTeamChallenge ? ObjectiveNotice::NewTeamChallenge : ObjectiveNotice::NewWeeklyChallenge);
    local.push_back(std::move(server));
  }
}

void WeeklyObjectives::PromoteStarted() {
  for (auto it = upcoming_.begin(); it != upcoming_.end();) {
    if (!HasStarted(**it)) {
      ++it;
      continue;
    }
    // The record is moved out before its slot is erased, and erase returns the next position, so
    // the loop doesn't advance by itself here.
    ObjectiveRef started = std::move(*it);
    it = upcoming_.erase(it);
    ObjectiveList& into = started->_guildChallenge ? _teamObjectiveList : weeklyObjectivesList;
    Notify(started->_id, started->_guildChallenge ? ObjectiveNotice::NewTeamChallenge : ObjectiveNotice::NewWeeklyChallenge);
    into.push_back(std::move(started));
  }
}

// Pays rewards the player completed but has not collected before their challenges disappear. The
// challenges must still be in their list during this call.
void WeeklyObjectives::PayUnclaimed(const ObjectiveList& leaving) {
  PlayerStats* player = PlayerObjectives::Player();
  if (player == nullptr) return;
  for (const auto& challenge : leaving) {
    auto& unclaimed = player->objectivesUnclaimed;
    const auto it = std::find(unclaimed.begin(), unclaimed.end(), challenge->_id);
    if (it == unclaimed.end()) continue;
    // Taken off before the payment, so a second pass over the same challenge finds nothing owed.
    // One entry is removed for one payment.
    unclaimed.erase(it);
    KX::LOG("[WeeklyObjectives] challenge {0} leaves unclaimed; its reward is paid now", challenge->_id);
    RewardObjective(challenge->_id);
  }
}

void WeeklyObjectives::RemoveExpiredChallenges() {
  // Promotion comes first so that a challenge which both started and ended while waiting reaches
  // an active list, where RewardObjective can find its reward, and then leaves in the same pass.
  PromoteStarted();
  for (ObjectiveList* list : {&weeklyObjectivesList, &_teamObjectiveList, &upcoming_}) {
    ObjectiveList ended;
    for (const auto& challenge : *list) {
      if (HasEnded(*challenge)) ended.push_back(challenge);
    }
    if (ended.empty()) continue;
    // The order matters: after the erase below, the rewards could no longer be looked up by id.
    PayUnclaimed(ended);
    std::erase_if(*list, [](const ObjectiveRef& c) { return HasEnded(*c); });
  }
}

// One weekly challenge outside its dates is enough to set the flag. If none is, the team list
// decides, and there all must be outside: one running out of two gives false. With both lists
// empty the flag keeps its last value.
void WeeklyObjectives::CheckExpired() {
  const auto expired = [](const ObjectiveRef& c) { return HasEnded(*c) || !HasStarted(*c); };
  if (std::any_of(weeklyObjectivesList.begin(), weeklyObjectivesList.end(), expired)) {
    _areChallengesExpired = true;
  } else if (!_teamObjectiveList.empty()) {
    _areChallengesExpired = std::all_of(_teamObjectiveList.begin(), _teamObjectiveList.end(), expired);
  } else if (!weeklyObjectivesList.empty()) {
    _areChallengesExpired = false;
  }
}

// Completes weekly challenges only, and doesn't look at their end dates: one that ended during the
// run still counts while it is in the list.
std::vector<int> WeeklyObjectives::CompleteChallenges() {
  std::vector<int> completed;
  PlayerStats* player = PlayerObjectives::Player();
  for (const auto& challenge : weeklyObjectivesList) {
    // The earned list prevents a second payment. A challenge without conditions has to be passed
    // over here, because its progress of 0 would meet its target of 0.
    if (Contains(earnedWeeklyObjectiveList, challenge->_id) || challenge->_conditionList.empty()) continue;
    // Progress and targets are compared as totals over all conditions: targets of 100 and 50 ask
    // for 150 together.
    if (SumProgress(*challenge) < SumTargets(*challenge)) continue;
    earnedWeeklyObjectiveList.push_back(challenge->_id);
    // Paid here, so a claim for the same challenge finds nothing left to pay.
    if (player != nullptr) std::erase(player->objectivesUnclaimed, challenge->_id);
    RewardPlayer(challenge->_rewardType, challenge->_rewardValue);
    completed.push_back(challenge->_id);
    KX::LOG("[WeeklyObjectives] challenge {0} completed and paid", challenge->_id);
  }
  SaveChallenges();
  // Replaced by each call, so it holds the latest run's ids and is empty when nothing was
  // completed.
  completedAtRunEnd_ = completed;
  return completed;
}

// Gems and coins go to the player, multipliers to the profile; if the one needed is null, nothing
// is paid. Additions saturate, so a full balance stays at its limit instead of wrapping to a
// negative number.
void WeeklyObjectives::RewardPlayer(RankRewardType rewardType, int rewardValue) {
  PlayerStats* player = PlayerObjectives::Player();
  GameProfile* profile = GameProfile::SharedInstance();
  switch (rewardType) {
    case RankRewardType::Gems:
      if (player) player->specialCurrencyCount = SafeMath::SaturatingAdd(player->specialCurrencyCount, rewardValue);
      break;
    case RankRewardType::Multipliers:
      if (profile) profile->ChallengeScoreMultiplier = SafeMath::SaturatingAdd(profile->ChallengeScoreMultiplier, rewardValue);
      break;
    default:
      if (player) player->coinCount = SafeMath::SaturatingAdd(player->coinCount, rewardValue);
      break;
  }
}

// Looks in the weekly list first, then in the team list, and stops at the first match. An unknown
// id pays nothing and doesn't call refreshCurrency. The unclaimed list isn't checked here, so
// PayUnclaimed removes its entry before calling.
void WeeklyObjectives::RewardObjective(int objIndex) {
  for (const ObjectiveList* list : {&weeklyObjectivesList, &_teamObjectiveList}) {
    const auto found = std::find_if(list->begin(), list->end(), [objIndex](const ObjectiveRef& c) { return c->_id == objIndex; });
    if (found == list->end()) continue;
    const ObjectiveProtoData& challenge = **found;
    if (challenge._rewardType == RankRewardType::Gems || challenge._rewardType == RankRewardType::Coins ||
        challenge._rewardType == RankRewardType::Multipliers) {
      RewardPlayer(challenge._rewardType, challenge._rewardValue);
    }
    if (refreshCurrency) refreshCurrency();
    return;
  }
}

// Computes the total afresh and assigns it, so repeated calls don't pile up. With earned
// multipliers of 2 and 3, the 3 still unclaimed, the result is 2. Without a player, every earned
// multiplier counts.
void WeeklyObjectives::RebuildMultiplier() {
  GameProfile* profile = GameProfile::SharedInstance();
  if (profile == nullptr) return;
  const PlayerStats* player = PlayerObjectives::Player();
  int multiplier = 0;
  const auto add = [&](const ObjectiveList& list, const std::vector<int>& earned) {
    for (const auto& c : list) {
      if (c->_rewardType != RankRewardType::Multipliers || !Contains(earned, c->_id)) continue;
      if (player != nullptr && Contains(player->objectivesUnclaimed, c->_id)) continue;
      multiplier = SafeMath::SaturatingAdd(multiplier, c->_rewardValue);
    }
  };
  add(weeklyObjectivesList, earnedWeeklyObjectiveList);
  add(_teamObjectiveList, _earnedTeamObjectiveList);
  profile->ChallengeScoreMultiplier = multiplier;
}

// Takes a snapshot of first-condition values, so it has to run before new progress is written.
// Challenges without a condition get no entry.
void WeeklyObjectives::BackUpProgressForAnimations() {
  previousStats_.clear();
  for (const auto& challenge : weeklyObjectivesList) {
    if (const ConditionProtoData* first = challenge->FirstCondition()) previousStats_[challenge->_id] = first->_earnedStatValue;
  }
}

// The context receives pointers to the lists themselves, so later changes show up there without
// binding again. This object must outlive their use, as must the two callbacks that capture it.
void WeeklyObjectives::BindToContext() {
  auto& context = ObjectivesContext::Shared();
  context.challenges.weekly = &weeklyObjectivesList;
  context.challenges.weeklyEarned = &earnedWeeklyObjectiveList;
  context.challenges.team = &_teamObjectiveList;
  context.challenges.teamEarned = &_earnedTeamObjectiveList;
  context.challenges.save = [this] { SaveChallenges(); };
  context.rewardChallenge = [this](int id) { RewardObjective(id); };
}

// Drops everything in memory without saving, so unsaved changes must be stored first.
void WeeklyObjectives::Unload() {
  weeklyObjectivesList.clear();
  _teamObjectiveList.clear();
  upcoming_.clear();
  _earnedTeamObjectiveList.clear();
  earnedWeeklyObjectiveList.clear();
  previousStats_.clear();
  completedAtRunEnd_.clear();
  // Makes the next ApplyChallengesFromInit read the file again; otherwise it would take the
  // emptied lists for the newest state and save them.
  loaded_ = false;
  checkForChallenges = nullptr;
  refreshCurrency = nullptr;
  _weeklyObjectiveCount = 0;
  _teamObjectiveCount = 0;
  _areChallengesExpired = false;
}
