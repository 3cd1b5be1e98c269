/*
 * Checks double taps, and how touches and pointer drags reach TouchInput through the
 * DirectSwipeDetector. Events fed to the input state become visible at BeginFrame, the detector
 * passes them on, and the controller's update then advances its tap timers. Some tests skip the
 * detector and call TouchBegan directly to control the timing between taps.
 */
#include <gtest/gtest.h>

#include "input_test_host.h"
#include "run/direct_swipe_detector.h"
#include "run/touch_input.h"

namespace {

class DoubleTapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    touch.init(&host);
  }

  // One frame as the game runs it: fresh input state, the feeder, then the controller's step.
  void Frame() {
    state.BeginFrame();
    detector.Update();
    touch.update(false);
  }

  void Tap(int finger, glm::vec2 at, bool mirroredAsPointer = false) {
    state.FeedTouch(finger, engine::TouchPhase::Began, at);
    if (mirroredAsPointer) {
      state.FeedMouseMove(at);
      state.FeedMouseButton(engine::MouseButton::Left, true);
    }
    Frame();
    // The end is just queued here and takes effect in the next frame, so a tap costs one frame of
    // time.
    state.FeedTouch(finger, engine::TouchPhase::Ended, at);
    if (mirroredAsPointer) state.FeedMouseButton(engine::MouseButton::Left, false);
  }

  void Wait(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += host.deltaTime) Frame();
  }

  ScopedInputPrefs prefs;
  FakeInputHost host;
  engine::Input state;
  TouchInput touch{state};
  // Declared last because it takes the address of touch and is built from state.
  DirectSwipeDetector detector{&touch, state};
};

TEST_F(DoubleTapTest, TwoTapsInsideTheWindowUseThePower) {
  const struct {
    float gap;
    int powers;
  } cases[] = {{0.2f, 1}, {0.3f, 0}};
  for (const auto& c : cases) {
    FakeInputHost fresh;
    touch.init(&fresh);
    // The controller is shared by both cases, so the tap count and timers are cleared by hand to
    // keep the first case out of the second.
    touch.tapCount = 0;
    touch.doubleTapTimeout = touch.ignoreTapTimeout = 0.0f;
    fresh.deltaTime = 0.1f;
    touch.TouchBegan({50, 50});
    for (float t = 0.0f; t < c.gap - 1e-4f; t += fresh.deltaTime) touch.update(false);
    touch.TouchBegan({50, 50});
    EXPECT_EQ(fresh.powersUsed, c.powers) << "gap " << c.gap;
  }
}

TEST_F(DoubleTapTest, ASecondTapInsideTheIgnoreWindowIsNotCounted) {
  host.deltaTime = 0.05f;
  touch.TouchBegan({50, 50});
  touch.update(false);
  touch.TouchBegan({50, 50});
  EXPECT_EQ(host.powersUsed, 0);
  // One step of 0.05 seconds is still inside the ignore window, so the count stays at one.
  EXPECT_EQ(touch.tapCount, 1);
}

TEST_F(DoubleTapTest, TouchMirroredAsPointerCountsOnce) {
  host.deltaTime = 0.05f;
  Tap(1, {80, 80}, true);
  EXPECT_EQ(touch.tapCount, 1);
  EXPECT_EQ(host.powersUsed, 0);
  // With the step in the first tap's own frame, four steps of 0.05 pass before the second tap: 0.2
  // seconds, the gap accepted above.
  Wait(0.15f);
  Tap(2, {80, 80}, true);
  EXPECT_EQ(host.powersUsed, 1);
}

TEST_F(DoubleTapTest, ASwipeIsNeverATap) {
  state.FeedTouch(1, engine::TouchPhase::Began, {100, 100});
  Frame();
  state.FeedTouch(1, engine::TouchPhase::Moved, {100, 140});
  Frame();
  EXPECT_TRUE(touch.ShouldJump);
  // A finger is counted as a tap when it goes down, so recognising the swipe has to take that
  // count back.
  EXPECT_EQ(touch.tapCount, 0);
  state.FeedTouch(1, engine::TouchPhase::Ended, {100, 140});
  Frame();
  Tap(2, {100, 100});
  EXPECT_EQ(host.powersUsed, 0);
}

TEST_F(DoubleTapTest, PointerDragSwipesLikeAFinger) {
  state.FeedMouseMove({300, 300});
  state.FeedMouseButton(engine::MouseButton::Left, true);
  Frame();
  EXPECT_TRUE(detector.isPressed);
  state.FeedMouseMove({300, 250});
  Frame();
  EXPECT_TRUE(touch.ShouldSlide);
  state.FeedMouseButton(engine::MouseButton::Left, false);
  Frame();
  EXPECT_FALSE(detector.isPressed);
}

TEST_F(DoubleTapTest, TouchPositionIsTheFirstFingerOrZero) {
  EXPECT_EQ(touch.GetTouchPosition(), glm::vec2(0.0f));
  state.FeedTouch(4, engine::TouchPhase::Began, {12, 34});
  state.FeedTouch(9, engine::TouchPhase::Began, {56, 78});
  state.BeginFrame();
  EXPECT_EQ(touch.GetTouchPosition(), glm::vec2(12, 34));
}

}  // namespace
