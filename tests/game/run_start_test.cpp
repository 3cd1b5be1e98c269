/*
 * Starts runs through HeadlessDriver and checks what the start leaves behind: the device tier with
 * the track limits that follow from it, and the log of visited environments. Where a GameSession
 * takes part, it starts up first, is attached before the driver starts and is detached before it
 * quits.
 */
#include <vector>

#include "binding_fixture.h"
#include "engine/player_prefs.h"
#include "objectives/objective_types.h"
#include "objectives/objectives_data_updater.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_track.h"

namespace {

// What a run start sets up in the assembled game: the device tier and the run's visited
// environments.
class RunStartTest : public BindingTest {};

TEST_F(RunStartTest, TheStoredQualityPicksTheTierAndTheTrackFollowsIt) {
  struct Case {
    int stored;
    DeviceGeneration tier;
    float showCull;  // the authored 120 m, by tier
  };
  const Case cases[] = {
      {0, DeviceGeneration::LowEnd, 120.0f},
      {1, DeviceGeneration::MedEnd, 150.0f},
      {2, DeviceGeneration::HighEnd, 240.0f},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.stored);
    {
      game::GameSession session;
      session.StartUp();
      // Stored before the driver is built and started, so the run start finds this row's choice.
      engine::PlayerPrefs::SetInt("UserSetQuality", row.stored);
      game::HeadlessDriver driver(Options(4));
      driver.AttachSession(&session);
      driver.Start();
      GameController& c = *driver.Controller();
      EXPECT_EQ(c.GetDeviceTier(), row.tier);
      EXPECT_EQ(c.GetDeviceGeneration(), row.tier);
      EXPECT_FLOAT_EQ(c.get_showCullDistance(), row.showCull);
      EXPECT_EQ(c.LessTrackPieces(), row.tier == DeviceGeneration::LowEnd);
      // The driver outlives Quit() in this scope, so it has to let go of the session first.
      driver.AttachSession(nullptr);
      session.Quit();
    }
    EndProcess();
  }
}

TEST_F(RunStartTest, EveryGenerationFoldsIntoOneOfTheThreeTiers) {
  game::HeadlessDriver driver(Options(4));
  driver.Start();
  GameController& c = *driver.Controller();
  for (int value = 1; value <= static_cast<int>(DeviceGeneration::HighEnd); ++value) {
    const auto generation = static_cast<DeviceGeneration>(value);
    // The field is changed without a new start, so the tier has to follow its current value.
    // Generations between MedEnd and HighEnd count as MedEnd.
    c.deviceGeneration = generation;
    const DeviceGeneration expected = generation < DeviceGeneration::MedEnd    ? DeviceGeneration::LowEnd
                                      : generation < DeviceGeneration::HighEnd ? DeviceGeneration::MedEnd
                                                                               : DeviceGeneration::HighEnd;
    EXPECT_EQ(c.GetDeviceTier(), expected) << value;
  }
}

TEST_F(RunStartTest, EveryRunStartLogsTheEnvironmentItStartsIn) {
  game::GameSession session;
  session.StartUp();
  game::HeadlessDriver driver(Options(4));
  driver.AttachSession(&session);
  driver.Start();
  GameController& c = *driver.Controller();
  const int env = c.Track->CurrentEnvironmentSetId();
  const auto singleRun = static_cast<std::size_t>(StatIndex(ObjectiveType::EnvironmentsVisitedSingleRun));
  // Restarted as the play button does, with nothing else told of the new run.
  for (int run = 0; run < 2; ++run) {
    driver.StepFrame();
    c.OnRestartClickedUI();
    // A list not cleared on restart could hold an entry twice, and a start that went unlogged
    // would leave it empty.
    EXPECT_EQ(ObjectivesDataUpdater::EnvironmentsVisitedThisRun(), std::vector<int>{env});
    EXPECT_EQ(ObjectivesDataUpdater::GenericStatsPerRun()[singleRun], 1.0f);
  }
  // One start and two restarts in the same environment leave a single entry in the profile.
  EXPECT_EQ(Player().environmentsVisited, std::vector<int>{env});
  driver.AttachSession(nullptr);
  session.Quit();
}

}  // namespace
