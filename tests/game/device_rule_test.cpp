#include <gtest/gtest.h>

#include "engine/device_info.h"
#include "game/app_hooks_adapter.h"
#include "run/game_controller.h"

namespace {

// The run's device tier and the profile's start-up quality fix ask the same low-end rule;
// each row is put to both, so a copy that drifts from the other shows here.
class DeviceRuleTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::DeviceInfo::Reset(); }
};

TEST_F(DeviceRuleTest, RunControllerAndProfileHookAgreeOnLowEndDevices) {
  const struct {
    int processors;
    int memoryMegabytes;
    bool lowEnd;
  } cases[] = {
      {2, 512, true},
      {1, 767, true},
      {8, 767, true},
      {4, 512, false},   // exactly four processors is never low-end
      {4, 100, false},
      {2, 768, false},   // 768 MB is enough
      {8, 4096, false},
      {3, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.processors << " processors, " << c.memoryMegabytes << " MB");
    EXPECT_EQ(engine::DeviceInfo::IsLowEnd(c.processors, c.memoryMegabytes), c.lowEnd);

    GameController controller;
    controller.Device.processorCount = c.processors;
    controller.Device.memoryMegabytes = c.memoryMegabytes;
    EXPECT_EQ(controller.IsDeviceLowEnd(), c.lowEnd);

    engine::DeviceInfo::SetProcessorCount(c.processors);
    engine::DeviceInfo::SetSystemMemorySize(c.memoryMegabytes);
    EXPECT_EQ(game::AppHooksAdapter().IsDeviceLowEnd(), c.lowEnd);
  }
}

}  // namespace
