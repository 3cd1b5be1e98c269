#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/signal.h"
#include "engine/ui/widget.h"
#include "objectives/objective_proto_data.h"
#include "objectives/objective_reward_source.h"

// Where an objective cell stands, which decides where its reward is paid from.
enum class ObjectiveCellContext { Current, Weekly, Team, Legendary, Activity, WeeklyPostRun };

// One row of the objectives screen or the post-run pages: an objective's title, progress and
// category icon, and a collect button while its reward waits to be claimed.
class ObjectiveCellData {
 public:
  static constexpr std::string_view kLayout = "ui/objective_cell";

  // "current", "weekly", "team", "legendary", "activity", "weeklyPostRun".
  static std::string_view ContextName(ObjectiveCellContext context);
  static std::optional<ObjectiveCellContext> ContextFromName(std::string_view name);
  // The list a claim from this context pays from; none for the slots, whose rewards are the
  // rank levels paid after a run.
  static std::optional<ObjectiveRewardSource> RewardSource(ObjectiveCellContext context);

  // `cell` is a loaded objective cell layout; the cell wires its own collect button.
  ObjectiveCellData(engine::ui::Widget& cell, ObjectiveRef objective, ObjectiveCellContext context);
  ObjectiveCellData(const ObjectiveCellData&) = delete;
  ObjectiveCellData& operator=(const ObjectiveCellData&) = delete;

  const ObjectiveRef& Objective() const { return objective_; }
  ObjectiveCellContext Context() const { return context_; }
  // The collect button shows while this is true.
  bool CanCollect() const;

  // Writes the objective's state into the cell's labels, icon and button.
  void Refresh();
  // The collect button: claims the reward from this cell's own list, then shows it.
  void OnCollectButtonPressed();

  // Raised after a claim paid (the screen refreshes its badges and the currency display).
  engine::ui::Signal<ObjectiveCellData&> onCollected;

 private:
  void SetLabel(std::string_view path, std::string text);
  void ShowReward();

  engine::ui::WidgetRef cell_;
  ObjectiveRef objective_;
  ObjectiveCellContext context_;
};
