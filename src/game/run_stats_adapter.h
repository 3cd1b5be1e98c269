#pragma once

#include <optional>
#include <string_view>

#include "objectives/objective_types.h"
#include "run/run_profile.h"

namespace game {

// The run reports its statistics by name; the hub keeps them by ObjectiveType. Names that
// name no statistic are dropped with one warning each, so a typo shows up in the log once
// instead of every frame.
class RunStatsAdapter : public RunStats {
 public:
  void AddToGenericStat(std::string_view stat, float amount) override;
  void SetGenericStat(std::string_view stat, float value) override;
  float GetGenericStat(std::string_view stat) const override;
  // Run start or restart: the hub's run totals start again (the run controller calls it).
  void ClearRunData() override;
  void LogEnvironmentVisited(int environmentSetId) override;

  static std::optional<ObjectiveType> StatFor(std::string_view stat);
};

}  // namespace game
