#include <memory>

#include "binding_fixture.h"
#include "objectives/objectives_manager.h"
#include "objectives/player_objectives.h"
#include "run/game_controller.h"
#include "run/run_environment_switch.h"

namespace {

// A switcher that never switches: enough for the run to say the world can change.
class IdleSwitch : public RunEnvironmentSwitch {
 public:
  bool IsActive() const override { return false; }
  bool WantsNewSet() const override { return false; }
  void RequestEnvironmentSetChange(int) override {}
  float TunnelBufferDistance() const override { return 0.0f; }
};

ObjectiveRef FirstWorldChangeObjective() {
  for (const ObjectiveRef& objective : ObjectivesManager::Objectives()) {
    if (objective && ObjectivesManager::NeedsWorldChange(*objective)) return objective;
  }
  return nullptr;
}

bool AnySlotNeedsAWorldChange() {
  for (int slot = 0; slot < 3; ++slot) {
    const ObjectiveRef objective = PlayerObjectives::GetActiveObjectiveFromIndex(slot);
    if (objective && ObjectivesManager::NeedsWorldChange(*objective)) return true;
  }
  return false;
}

bool CandidatesNeedAWorldChange(int difficulty) {
  for (const ObjectiveRef& objective :
       ObjectivesManager::GetObjectivesByDifficultyWithThreeCategoriesRemoved(difficulty, nullptr, nullptr, nullptr, true)) {
    if (ObjectivesManager::NeedsWorldChange(*objective)) return true;
  }
  return false;
}

// The shipped Discovery objectives count set switches. While no run can switch sets, a slot
// holding one would wait for ever: the slots are never given one, and a saved slot holding one
// takes another at the next start. A run with a switcher offers them again.
TEST_F(BindingTest, ObjectivesOnlyAWorldChangeFeedsWaitForARunThatCanChangeTheWorld) {
  {
    game::GameSession session;
    session.StartUp();
    const ObjectiveRef discovery = FirstWorldChangeObjective();
    ASSERT_NE(discovery, nullptr) << "the shipped catalogue counts set switches";
    EXPECT_FALSE(CandidatesNeedAWorldChange(1));
    EXPECT_FALSE(AnySlotNeedsAWorldChange());
    // A save from before: the first slot holds a set-switch objective.
    Player().objectivesActive.at(0) = std::make_shared<SlotObjective>(discovery);
    ASSERT_TRUE(session.Profile().Serialize());
    session.Quit();
  }
  EndProcess();
  game::GameSession session;
  session.StartUp();
  EXPECT_FALSE(AnySlotNeedsAWorldChange()) << "the stuck slot took another objective";
  ASSERT_NE(PlayerObjectives::GetActiveObjectiveFromIndex(0), nullptr);

  // A run that can change the world offers them again.
  game::HeadlessDriver driver(Options(3));
  driver.AttachSession(&session);
  driver.Start();
  EXPECT_FALSE(CandidatesNeedAWorldChange(1)) << "this run has no switcher";
  IdleSwitch idle;
  driver.Controller()->EnvironmentSwitch = &idle;
  EXPECT_TRUE(CandidatesNeedAWorldChange(1));
  driver.Controller()->EnvironmentSwitch = nullptr;
  driver.AttachSession(nullptr);
  session.Quit();
}

}  // namespace
