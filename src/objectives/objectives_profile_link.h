#pragma once

#include <memory>
#include <vector>

#include "profile/profile_hooks.h"

// What the profile asks of objectives: reading saved slots, recording legendary progress,
// the level rewards, the daily activity for the end-of-run accounting, and the start-up
// loading. Install() registers it with the profile; the game calls that once at start-up,
// before the profile is created.
class ObjectivesProfileLink : public ObjectiveHooks {
 public:
  static void Install();

  void EnsureDefinitionsLoaded() override;
  std::shared_ptr<ProfileObjective> ReadActiveObjective(const engine::Json& dict) override;
  void RecordLegendaryProgress(PlayerStats& player) override;
  std::vector<LevelReward> Levels() const override;
  std::vector<LegendaryReward> LegendaryRewards() const override;
  std::vector<SessionActivityObjective*> ActivityObjectives() override;
  void SaveActivityObjectives() override;
  void AnnounceActivityCompleted(int objectiveId) override;
  void OnProfileStart(PlayerStats& player) override;

 private:
  std::vector<std::unique_ptr<SessionActivityObjective>> activityViews_;
};
