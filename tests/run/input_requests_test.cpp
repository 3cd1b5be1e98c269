/*
 * Checks how long a swipe's request stays pending in TouchInput and what fly mode does to it.
 * Swipes are injected straight through TouchBegan and TouchMoved, then update is stepped by the
 * fake host's frame time to age them. The default step of 0.1 seconds is coarse, so checks sit a
 * step to either side of a deadline and not on it.
 */
#include <gtest/gtest.h>

#include "input_test_host.h"
#include "run/touch_input.h"

namespace {

class RequestExpiryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 40 pixel swipes pass the minimum of 25 but not the doubled 50 that a sideways swipe
    // needs away from a turn.
    host.closeToTurn = true;
    touch.init(&host);
  }

  void Swipe(glm::vec2 offset) {
    touch.TouchBegan({200, 200});
    touch.TouchMoved(glm::vec2(200, 200) + offset);
  }

  void Run(float seconds, bool flyMode = false) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += host.deltaTime) touch.update(flyMode);
  }

  ScopedInputPrefs prefs;
  FakeInputHost host;
  engine::Input state;
  TouchInput touch{state};
};

TEST_F(RequestExpiryTest, EachRequestLivesForItsWindow) {
  const struct {
    const char* name;
    glm::vec2 swipe;
    float keptAfter, lostAfter;
    bool (*pending)(const TouchInput&);
  } cases[] = {
      {"jump", {0, 40}, 0.4f, 0.6f, [](const TouchInput& t) { return t.ShouldJump; }},
      {"slide", {0, -40}, 0.4f, 0.6f, [](const TouchInput& t) { return t.ShouldSlide; }},
      {"turn right", {40, 0}, 0.9f, 1.1f, [](const TouchInput& t) { return t.ShouldTurnRight(); }},
      {"turn left", {-40, 0}, 0.9f, 1.1f, [](const TouchInput& t) { return t.ShouldTurnLeft(); }},
  };
  for (const auto& c : cases) {
    TouchInput fresh{state};
    fresh.init(&host);
    fresh.TouchBegan({200, 200});
    fresh.TouchMoved(glm::vec2(200, 200) + c.swipe);
    ASSERT_TRUE(c.pending(fresh)) << c.name;
    for (float t = 0.0f; t < c.keptAfter - 1e-4f; t += host.deltaTime) fresh.update(false);
    EXPECT_TRUE(c.pending(fresh)) << c.name;
    // Continues from keptAfter without a reset: a jump gets four steps, then two more, and must
    // lapse between 0.4 and 0.6 seconds.
    for (float t = c.keptAfter; t < c.lostAfter - 1e-4f; t += host.deltaTime) fresh.update(false);
    EXPECT_FALSE(c.pending(fresh)) << c.name;
  }
}

TEST_F(RequestExpiryTest, ANewSwipeRestartsTheWindow) {
  Swipe({0, 40});
  Run(0.4f);
  Swipe({0, 40});
  // The first swipe is now 0.8 seconds old, past its own window, so only a restart by the second
  // can keep the jump.
  Run(0.4f);
  EXPECT_TRUE(touch.ShouldJump);
  Run(0.2f);
  EXPECT_FALSE(touch.ShouldJump);
  EXPECT_FLOAT_EQ(touch.TimeSinceShouldJump, 0.0f);
}

TEST_F(RequestExpiryTest, BothTurnsShareOneTimer) {
  Swipe({-40, 0});
  Run(0.6f);
  Swipe({40, 0});  // restarts the shared window for the left turn too
  // The left turn is 1.2 seconds old here but the shared timer has run for just 0.6.
  Run(0.6f);
  EXPECT_TRUE(touch.ShouldTurnLeft());
  EXPECT_TRUE(touch.ShouldTurnRight());
  Run(0.5f);
  EXPECT_FALSE(touch.ShouldTurnLeft());
  EXPECT_FALSE(touch.ShouldTurnRight());
}

TEST_F(RequestExpiryTest, FlyModeHoldsRequestsAndReturnsNoLean) {
  Swipe({0, 40});
  state.SetAcceleration({0.3f, 0.0f, -0.95f});
  state.BeginFrame();
  // Twenty steps make two seconds, well past the jump window, so a timer that still ran would
  // show. The tilt set above would give a lean outside fly mode.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(touch.update(true), 0.0f);
  EXPECT_TRUE(touch.ShouldJump);
  EXPECT_FLOAT_EQ(touch.TimeSinceShouldJump, 0.0f);
}

TEST_F(RequestExpiryTest, FlyModePointerPressSpeedsUpPullBackAndGSkipsTheFlight) {
  host.cameraPullBack = true;
  state.FeedMouseButton(engine::MouseButton::Left, true);
  state.BeginFrame();
  touch.update(true);
  EXPECT_EQ(host.pullBackSpeedUps, 1);
  EXPECT_EQ(host.menuAnimations, 0);  // the camera is not flying yet

  host.cameraPullBack = false;
  host.cameraFlying = true;
  // The mouse button is still held in this frame, so the second speed-up check also covers a held
  // press.
  state.FeedKey("g", true);
  state.BeginFrame();
  touch.update(true);
  EXPECT_EQ(host.menuAnimations, 1);
  EXPECT_EQ(host.pullBackSpeedUps, 1);
}

}  // namespace
