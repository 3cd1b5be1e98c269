#include <gtest/gtest.h>

#include "objectives_fixture.h"
#include "profile/game_profile.h"

namespace {

// The game's own start-up order: the link registered, the profile created (which loads the
// save file) and started (which loads the catalogues and fills the slots).
class ProfileRestartTest : public ObjectivesTest {
 protected:
  void SetUp() override {
    ObjectivesTest::SetUp();
    engine::Resources::Shared().SetRoots({AMBERTRAIL_DATA_DIR});
    ObjectivesContext::Shared().player = {};  // the shared profile's player
    ObjectivesContext::Shared().saveProfile = {};
  }
  void TearDown() override {
    GameProfile::ResetForTests();
    ObjectivesTest::TearDown();
  }
  GameProfile& Launch() {
    GameProfile::ResetForTests();
    ObjectivesManager::ClearForTests();
    ObjectivesProfileLink::Install();
    GameProfile& profile = GameProfile::Create();
    profile.Start();
    return profile;
  }
};

TEST_F(ProfileRestartTest, SlotsLegendaryAndDailyProgressSurviveARestart) {
  GameProfile& first = Launch();
  const ObjectiveRef slot = PlayerObjectives::GetActiveObjectiveFromIndex(1);
  ASSERT_TRUE(slot);
  slot->_conditionList[0]._earnedStatValue = 1;
  const ObjectiveRef legendary = ObjectivesManager::LegendaryObjectives().front();
  legendary->_conditionList[0]._earnedStatValue = 42;
  ObjectivesDataUpdater::AddToGenericStat(ObjectiveType::Distance, 1500);  // the daily 1500 m in one set
  ASSERT_TRUE(first.Serialize());

  Launch();
  const ObjectiveRef back = PlayerObjectives::GetActiveObjectiveFromIndex(1);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->_id, slot->_id);
  EXPECT_EQ(Progress(back), 1);
  EXPECT_EQ(Progress(ObjectivesManager::LegendaryObjectives().front()), 42);
  EXPECT_EQ(Progress(ObjectivesManager::ActivityObjectives().front()), 1);
}

}  // namespace
