/*
 * Counts launches and running seconds against a clock that the test moves by hand. Paused time and
 * a clock set back add nothing, the totals are read back after the settings are reset in memory,
 * and unreadable stored seconds count as zero.
 */
#include <gtest/gtest.h>

#include "profile/app_counters.h"
#include "profile_fixture.h"

namespace {

class AppCountersTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    AppCounters::SetClockForTests([this] { return now_; });
  }
  void TearDown() override {
    // The clock function captures this fixture, so it is removed before the fixture is destroyed.
    AppCounters::SetClockForTests({});
    ProfileTest::TearDown();
  }
  std::int64_t now_ = 1'000'000;
};

TEST_F(AppCountersTest, CountsLaunchesAndRunningTimeButNotPausesOrBackwardClocks) {
  AppCounters::Start();
  EXPECT_EQ(AppCounters::countAppLaunch(), 1);
  now_ += 30;
  AppCounters::OnPause();
  now_ += 500;  // paused
  AppCounters::OnResume();
  now_ += 10;
  // 30 before the pause plus 10 after the resume; the 500 in between are left out.
  EXPECT_EQ(AppCounters::GetSecondsSpentInApp(), 40);
  now_ -= 3600;  // the clock was set back an hour
  EXPECT_EQ(AppCounters::GetSecondsSpentInApp(), 40);
  now_ += 5;
  EXPECT_EQ(AppCounters::GetSecondsSpentInApp(), 45);

  // A new launch reads both back from the stored settings file.
  engine::PlayerPrefs::ResetForTests();
  AppCounters::Start();
  EXPECT_EQ(AppCounters::countAppLaunch(), 2);
  EXPECT_EQ(AppCounters::GetSecondsSpentInApp(), 45);
}

TEST_F(AppCountersTest, UnreadableStoredSecondsCountFromZero) {
  engine::PlayerPrefs::SetString("totalSecondsSpentInApp", "12,5");
  AppCounters::Start();
  now_ += 3;
  EXPECT_EQ(AppCounters::GetSecondsSpentInApp(), 3);
}

}  // namespace
