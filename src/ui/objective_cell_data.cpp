/*
 * Binds one objective to a loaded cell layout and pays out its reward when the collect button is
 * pressed. A fixed table maps the cell's context to a name and to the reward list a claim draws
 * on; a context without a list cannot collect. A successful press goes through the claim, a
 * Refresh from the objective's new state, the reward dialog and finally onCollected. The cell
 * widget is looked up through its reference at each use, and the updates do nothing when it is
 * null.
 */
#include "ui/objective_cell_data.h"

#include <algorithm>

#include "engine/text_format.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "localisation/localization.h"
#include "localisation/ui_localize.h"
#include "objectives/objectives_manager.h"
#include "objectives/player_objectives.h"
#include "profile/player_stats.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_reward_dialog_qix.h"

namespace {

struct ContextEntry {
  ObjectiveCellContext context;
  std::string_view name;
  std::optional<ObjectiveRewardSource> source;
};
constexpr ContextEntry kContexts[] = {
    {ObjectiveCellContext::Current, "current", std::nullopt},
    {ObjectiveCellContext::Weekly, "weekly", ObjectiveRewardSource::Challenge},
    {ObjectiveCellContext::Team, "team", ObjectiveRewardSource::Challenge},
    {ObjectiveCellContext::Legendary, "legendary", ObjectiveRewardSource::Legendary},
    {ObjectiveCellContext::Activity, "activity", ObjectiveRewardSource::Activity},
    {ObjectiveCellContext::WeeklyPostRun, "weeklyPostRun", ObjectiveRewardSource::Challenge},
};

// The result of the search is dereferenced without a check, so a new ObjectiveCellContext value
// needs a row in kContexts before it is used here.
const ContextEntry& EntryFor(ObjectiveCellContext context) {
  return *std::find_if(std::begin(kContexts), std::end(kContexts),
                       [&](const ContextEntry& entry) { return entry.context == context; });
}

}  // namespace

std::string_view ObjectiveCellData::ContextName(ObjectiveCellContext context) { return EntryFor(context).name; }

std::optional<ObjectiveCellContext> ObjectiveCellData::ContextFromName(std::string_view name) {
  for (const ContextEntry& entry : kContexts) {
    if (entry.name == name) return entry.context;
  }
  return std::nullopt;
}

std::optional<ObjectiveRewardSource> ObjectiveCellData::RewardSource(ObjectiveCellContext context) {
  return EntryFor(context).source;
}

ObjectiveCellData::ObjectiveCellData(engine::ui::Widget& cell, ObjectiveRef objective, ObjectiveCellContext context)
    : cell_(&cell), objective_(std::move(objective)), context_(context) {
  if (auto* collect = cell.Find<engine::ui::Button>("collect")) {
    // The handler holds this object's address, so the object must stay in place and outlive any
    // click on the button.
    collect->onClick.Connect([this](engine::ui::Button&) { OnCollectButtonPressed(); });
  }
  Refresh();
}

bool ObjectiveCellData::CanCollect() const {
  const PlayerStats* player = PlayerObjectives::Player();
  // Needs an objective, a player and a context with a reward list; a Current cell therefore
  // returns false even if its id is among the unclaimed ones.
  if (!objective_ || player == nullptr || !RewardSource(context_)) return false;
  const auto& unclaimed = player->objectivesUnclaimed;
  return std::find(unclaimed.begin(), unclaimed.end(), objective_->_id) != unclaimed.end();
}

void ObjectiveCellData::SetLabel(std::string_view path, std::string text) {
  engine::ui::Widget* cell = cell_.Get();
  auto* label = cell != nullptr ? cell->Find<engine::ui::Label>(path) : nullptr;
  if (label == nullptr) return;
  // The cell writes its own texts; the layout's key no longer applies.
  if (auto* words = label->GetComponent<UILocalize>()) words->SetEnabled(false);
  label->SetText(std::move(text));
}

void ObjectiveCellData::Refresh() {
  engine::ui::Widget* cell = cell_.Get();
  if (cell == nullptr) return;
  if (!objective_) {
    SetLabel("title", "");
    SetLabel("progress", "");
    if (engine::ui::Widget* collect = cell->Find("collect")) collect->SetActive(false);
    return;
  }
  Localization& words = Localization::SharedInstance();
  SetLabel("title", words.Get(objective_->_title.value_or("")));
  const ConditionProtoData* condition = objective_->FirstCondition();
  // Raising a negative target to 0 keeps the bounds of the clamp below in order. With target 5, an
  // earned value of 7 reads "5/5"; without a condition the text is "0/0".
  const int target = condition != nullptr ? std::max(condition->_statValue, 0) : 0;
  const int progress = condition != nullptr ? std::clamp(condition->_earnedStatValue, 0, target) : 0;
  SetLabel("progress", engine::Format("{0}/{1}", progress, target));
  if (auto* icon = cell->Find<engine::ui::Sprite>("icon")) {
    icon->spriteName = std::string(ObjectivesManager::GetIconName(objective_->_category));
  }
  if (engine::ui::Widget* done = cell->Find("done")) done->SetActive(objective_->IsComplete());
  if (engine::ui::Widget* collect = cell->Find("collect")) collect->SetActive(CanCollect());
}

void ObjectiveCellData::OnCollectButtonPressed() {
  const std::optional<ObjectiveRewardSource> source = RewardSource(context_);
  if (!objective_ || !source) return;
  // The claim clears the objective's notice, pays only while the id is still unclaimed, from
  // this cell's list alone, and saves the profile.
  if (!PlayerObjectives::ClaimReward(objective_->_id, *source)) {
    // Nothing was paid, so the cell is only redrawn: the button goes away if the id is no longer
    // unclaimed, and neither the dialog nor onCollected follows.
    Refresh();
    return;
  }
  Refresh();
  ShowReward();
  // Raised last, so listeners find the cell already refreshed.
  onCollected.Raise(*this);
}

void ObjectiveCellData::ShowReward() {
  UIManagerQix* manager = UIManagerQix::SharedInstance;
  if (manager == nullptr || !manager->rewardDialog) return;
  const std::string text = engine::Format(Localization::SharedInstance().Get("Lbl_LevelReward"), objective_->_rewardValue);
  manager->rewardDialog->ShowReward(text, std::string(ObjectivesManager::GetRewardIconSpriteName(objective_->_rewardType)));
}
