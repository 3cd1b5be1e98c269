#include <memory>

#include "binding_fixture.h"
#include "objectives/objectives_manager.h"
#include "objectives/player_objectives.h"
#include "run/game_controller.h"

namespace {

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

// The shipped Discovery objectives count set switches. While no run can switch sets (none is
// bound yet), a slot holding one would wait for ever: the slots are never given one, and a
// saved slot holding one takes another at the next start. Every run of the game carries an
// environment switcher, and offers them again.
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

  // A run can change the world: they are offered again.
  game::HeadlessDriver driver(Options(3));
  driver.AttachSession(&session);
  driver.Start();
  ASSERT_NE(driver.Controller()->EnvironmentSwitch, nullptr);
  EXPECT_TRUE(CandidatesNeedAWorldChange(1));
  driver.AttachSession(nullptr);
  session.Quit();
}

}  // namespace
