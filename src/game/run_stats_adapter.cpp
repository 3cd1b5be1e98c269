/*
 * Turns the run's statistic names into ObjectiveType values and passes the calls on to
 * ObjectivesDataUpdater. Adding, setting and reading all go through StatFor; when it comes back
 * empty, the first two do nothing and a read gives 0.
 */
#include "game/run_stats_adapter.h"

#include <set>
#include <string>

#include "common/kx.h"
#include "objectives/objectives_data_updater.h"

namespace game {

namespace {

void WarnOnce(std::string_view stat) {
  // Static, so a name warns once per process, not once per run.
  static std::set<std::string, std::less<>> warned;
  if (warned.find(stat) != warned.end()) return;
  warned.emplace(stat);
  KX::WARN("The run reported \"{0}\", which is no statistic; ignored", stat);
}

}  // namespace

std::optional<ObjectiveType> RunStatsAdapter::StatFor(std::string_view stat) {
  const auto type = ParseEnumName<ObjectiveType>(stat);
  // A name can parse and still have no slot in the totals. GetGenericStat relies on this check,
  // since a negative index cast to size_t would be huge.
  if (!type || StatIndex(*type) < 0) {
    WarnOnce(stat);
    return std::nullopt;
  }
  return type;
}

void RunStatsAdapter::AddToGenericStat(std::string_view stat, float amount) {
  if (const auto type = StatFor(stat)) ObjectivesDataUpdater::AddToGenericStat(*type, amount);
}

void RunStatsAdapter::SetGenericStat(std::string_view stat, float value) {
  if (const auto type = StatFor(stat)) ObjectivesDataUpdater::SetGenericStat(*type, value);
}

float RunStatsAdapter::GetGenericStat(std::string_view stat) const {
  const auto type = StatFor(stat);
  if (!type) return 0.0f;
  return ObjectivesDataUpdater::GenericStatsPerRun()[static_cast<std::size_t>(StatIndex(*type))];
}

void RunStatsAdapter::ClearRunData() { ObjectivesDataUpdater::Clear(); }

void RunStatsAdapter::LogEnvironmentVisited(int environmentSetId) {
  ObjectivesDataUpdater::LogEnvironmentVisited(environmentSetId);
}

}  // namespace game
