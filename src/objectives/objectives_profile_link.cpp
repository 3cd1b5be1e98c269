/*
 * Connects the player profile to the objectives code through the ObjectiveHooks interface. At
 * start-up it loads the catalogues and level table, then refills the slots and refreshes legendary
 * progress. While a save is read, it turns each stored slot into a live objective, a held copy or
 * an empty slot. For the end-of-run accounting it wraps the daily objective in views that write
 * directly to the shared record, so the activity list sees their changes at once.
 */
#include "objectives/objectives_profile_link.h"

#include "common/kx.h"
#include "objectives/held_objective.h"
#include "objectives/objective_level_manager.h"
#include "objectives/objectives_context.h"
#include "objectives/objectives_manager.h"
#include "objectives/player_objectives.h"
#include "profile/player_stats.h"
#include "common/safe_math.h"

namespace {

// The daily activity objective as the end-of-run accounting handles it.
class ActivityView : public SessionActivityObjective {
 public:
  // The record must not be null, since the methods use it unchecked; ActivityObjectives() skips
  // null entries before building a view.
  explicit ActivityView(ObjectiveRef record) : record_(std::move(record)) {}

  int Id() const override { return record_->_id; }
  // Only two activity types are told apart. Any other type, or an objective without a condition,
  // is Other.
  ActivityKind Kind() const override {
    const ConditionProtoData* c = record_->FirstCondition();
    if (c == nullptr) return ActivityKind::Other;
    if (c->_type == ObjectiveType::Activity3) return ActivityKind::Activity3;
    if (c->_type == ObjectiveType::Activity4) return ActivityKind::Activity4;
    return ActivityKind::Other;
  }
  bool IsFirstConditionComplete() const override { return record_->IsComplete(); }
  int RewardedCount() const override {
    const ConditionProtoData* c = record_->FirstCondition();
    return c != nullptr ? c->_actiRewardedCount : 0;
  }
  // Changes the shared record, so RewardActivityObjective later pays the type and value set here.
  void SetReward(RankRewardType type, int value) override {
    record_->_rewardType = type;
    record_->_rewardValue = value;
  }
  // Raises progress to the target but keeps a higher value: 7 of 10 becomes 10, and 12 of 10 stays
  // 12.
  void MarkFirstConditionComplete() override {
    if (ConditionProtoData* c = record_->FirstCondition()) c->_earnedStatValue = std::max(c->_earnedStatValue, c->_statValue);
  }
  // Progress may pass the target here; only the integer range limits it.
  void AddProgress(int amount) override {
    if (ConditionProtoData* c = record_->FirstCondition()) {
      c->_earnedStatValue = SafeMath::SaturatingAdd(c->_earnedStatValue, amount);
    }
  }
  bool HasReachedTarget() const override { return record_->IsComplete(); }

 private:
  ObjectiveRef record_;
};

}  // namespace

// The hook is a raw pointer, so the object behind it is static and lives until the program ends.
// Calling this again installs the same object.
void ObjectivesProfileLink::Install() {
  static ObjectivesProfileLink link;
  ProfileHooks::objectives = &link;
}

// An empty list means not loaded yet or failed last time, so a failed catalogue is tried again on
// the next call. A filled one is left alone, which keeps its records and their progress.
void ObjectivesProfileLink::EnsureDefinitionsLoaded() {
  if (ObjectivesManager::Objectives().empty()) {
    ObjectivesManager::LoadFile(ObjectivesManager::Objectives(), ObjectivesManager::kObjectivesResource);
  }
  if (ObjectivesManager::LegendaryObjectives().empty()) {
    ObjectivesManager::LoadFile(ObjectivesManager::LegendaryObjectives(), ObjectivesManager::kLegendaryResource);
  }
}

std::shared_ptr<ProfileObjective> ObjectivesProfileLink::ReadActiveObjective(const engine::Json& dict) {
  // The catalogue is loaded before the first saved slot is matched against it, so a restart
  // keeps the player's slots and their progress.
  EnsureDefinitionsLoaded();
  auto objective = std::make_shared<ObjectiveProtoData>(dict);
  // An id missing because the catalogue failed to load says nothing about the objective, so the
  // saved data is held for a later session. This test comes before the next one, which would empty
  // the slot for the same missing id.
  if (objective->_id >= 1 && !ObjectivesManager::FindObjectiveByID(objective->_id) &&
      ObjectivesManager::CatalogueFailed(ObjectivesManager::kObjectivesResource)) {
    KX::WARN("Saved objective {0} is kept as saved: the objectives catalogue did not load", objective->_id);
    return std::make_shared<HeldObjective>(dict, objective->_id);
  }
  if (objective->_id < 1 || !ObjectivesManager::FindObjectiveByID(objective->_id)) {
    KX::WARN("Saved objective {0} is not in the catalogue; its slot is emptied", objective->_id);
    return nullptr;
  }
  // The slot wraps the record built from the save, which carries the player's progress, and not
  // the catalogue's record of the same id.
  return std::make_shared<SlotObjective>(std::move(objective));
}

void ObjectivesProfileLink::RecordLegendaryProgress(PlayerStats& player) {
  PlayerObjectives::RecordLegendaryProgress(player);
}

std::vector<LevelReward> ObjectivesProfileLink::Levels() const {
  std::vector<LevelReward> levels;
  for (const ObjectiveLevel& level : ObjectiveLevelManager::objectiveLevelsList()) {
    levels.push_back({level.rewardType, level.rewardValue});
  }
  return levels;
}

std::vector<LegendaryReward> ObjectivesProfileLink::LegendaryRewards() const {
  std::vector<LegendaryReward> rewards;
  for (const auto& objective : ObjectivesManager::LegendaryObjectives()) {
    if (objective) rewards.push_back({objective->_id, objective->_rewardType, objective->_rewardValue});
  }
  return rewards;
}

// The returned pointers belong to activityViews_ and stay valid until the next call, which
// destroys the old views. Growth of that vector moves only the owning pointers, so views handed
// out earlier in the loop stay where they are.
std::vector<SessionActivityObjective*> ObjectivesProfileLink::ActivityObjectives() {
  activityViews_.clear();
  std::vector<SessionActivityObjective*> views;
  for (const auto& objective : ObjectivesManager::ActivityObjectives()) {
    if (!objective) continue;
    activityViews_.push_back(std::make_unique<ActivityView>(objective));
    views.push_back(activityViews_.back().get());
  }
  return views;
}

void ObjectivesProfileLink::SaveActivityObjectives() { ObjectivesManager::SaveActivityObjectives(); }

// The event and the popup are independent, and each is skipped when its callback is not set.
void ObjectivesProfileLink::AnnounceActivityCompleted(int objectiveId) {
  auto& context = ObjectivesContext::Shared();
  if (context.sendOneShotEvent) context.sendOneShotEvent(objectiveId, ObjectiveNotice::ActivityChallengeCompleted);
  if (context.showPopup) context.showPopup("icon_objectives_activity", "Msg_ActivityChallCompleted");
}

// The order matters: refilling needs the regular catalogue to choose from and the level table for
// the difficulty. Unlike EnsureDefinitionsLoaded, this loads the catalogues again even when they
// are filled. Legendary progress is refreshed last, on the newly loaded records.
void ObjectivesProfileLink::OnProfileStart(PlayerStats& player) {
  ObjectivesManager::LoadFile(ObjectivesManager::Objectives(), ObjectivesManager::kObjectivesResource);
  ObjectivesManager::LoadFile(ObjectivesManager::LegendaryObjectives(), ObjectivesManager::kLegendaryResource);
  ObjectivesManager::loadActivityObjectives();
  ObjectiveLevelManager::LoadFile();
  PlayerObjectives::RefillObjectives();
  for (int i = 0; i < static_cast<int>(ObjectivesManager::LegendaryObjectives().size()); ++i) {
    PlayerObjectives::UpdateLegendaryObjectiveStat(i);
  }
}
