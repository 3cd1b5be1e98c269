/*
 * Forwards pickup statistics to the objectives hub, translating them into the hub's own enum.
 * Register places a sink behind PickupStats, and both sink methods look up the target in one table
 * matched by name, dropping a statistic that has no match.
 */
#include "pickups/pickup_objectives_link.h"

#include <array>
#include <optional>

#include "common/kx.h"
#include "objectives/objective_types.h"
#include "objectives/objectives_data_updater.h"
#include "pickups/pickup_stats.h"

namespace {

// Sizes the table from the last enumerator, so UnlockArtifacts has to stay last and the values
// have to run from 0 without gaps; a later one would index past the end.
constexpr std::size_t kPickupStatCount = static_cast<std::size_t>(PickupStat::UnlockArtifacts) + 1;

// The hub's statistic for each of ours, matched once by name.
const std::array<std::optional<ObjectiveType>, kPickupStatCount>& HubStats() {
  // Built on first use and then kept, so each unmatched name is logged once rather than at every
  // report.
  static const auto table = [] {
    std::array<std::optional<ObjectiveType>, kPickupStatCount> stats{};
    for (std::size_t i = 0; i < kPickupStatCount; ++i) {
      const std::string_view name = PickupStatName(static_cast<PickupStat>(i));
      stats[i] = ParseEnumName<ObjectiveType>(name);
      if (!stats[i]) KX::ERROR("the statistics hub keeps no statistic {0}; it is not reported", name);
    }
    return stats;
  }();
  return table;
}

class HubSink final : public PickupStatSink {
 public:
  void AddToGenericStat(PickupStat stat, float amount) override {
    if (const auto type = HubStats()[static_cast<std::size_t>(stat)]) ObjectivesDataUpdater::AddToGenericStat(*type, amount);
  }
  void SetGenericStat(PickupStat stat, float value) override {
    if (const auto type = HubStats()[static_cast<std::size_t>(stat)]) ObjectivesDataUpdater::SetGenericStat(*type, value);
  }
};

}  // namespace

void PickupObjectivesLink::Register() {
  // Static because PickupStats keeps the bare pointer after this call returns.
  static HubSink sink;
  PickupStats::Register(&sink);
}

bool PickupObjectivesLink::EveryStatIsKnown() {
  for (const auto& type : HubStats()) {
    if (!type) return false;
  }
  return true;
}
