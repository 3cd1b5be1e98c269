#include <gtest/gtest.h>

#include "profile/settings.h"
#include "run/game_player.h"

namespace {

// Until a run start takes the profile's meter size, the runner's meter is as big as the
// setting says. Every run start replaces it, so the runner as made is where it shows.
TEST(RunnerCreation, TheMeterIsSizedByThePowerCoinThresholdSettingUntilARunStarts) {
  for (int threshold : {7, 50, 120}) {
    SCOPED_TRACE(threshold);
    Settings::SetInt("power-coin-threshold", threshold);
    GamePlayer runner;
    EXPECT_EQ(runner.CoinCountForBonusThreshold, threshold);
    EXPECT_EQ(runner.PowerMeterThreshold(), threshold);
  }
  Settings::ResetForTests();
  GamePlayer runner;
  EXPECT_EQ(runner.CoinCountForBonusThreshold, GamePlayer::kDefaultCoinThreshold) << "without the setting";
}

}  // namespace
