/*
 * Exercises the per-frame snapshot of keys, touches, pointer and accelerometer. Feed calls may
 * come at any time between frames, and BeginFrame turns what has gathered into the state that the
 * getters report. When a second change to the same key, button or finger arrives before the frame,
 * it waits for a later BeginFrame, so short presses and touches remain visible. The tests
 * therefore alternate feeding with BeginFrame and check one frame at a time.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "support/log_capture.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::MouseButton;
using engine::TouchPhase;

TEST(InputState, KeyEdgesLastOneFrameAndAQuickTapIsNotLost) {
  Input input;
  input.FeedKey(KeyCode::Space, true);
  input.FeedKey(KeyCode::Space, false);  // pressed and released between two frames
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Space));
  // Nothing new is fed here: this frame delivers the release held back from the previous one.
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
  EXPECT_FALSE(input.GetKey(KeyCode::Space));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Space));
}

TEST(InputState, HeldKeyRepeatsAreNotNewPresses) {
  Input input;
  input.FeedKey("w", true);
  input.BeginFrame();
  // A repeated down event for a key already held leaves it held without a new down edge.
  input.FeedKey("w", true);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKey("w"));
  EXPECT_FALSE(input.GetKeyDown("w"));
}

TEST(InputState, KeysByName) {
  Input input;
  EXPECT_TRUE(input.FeedKey("Up", true));
  EXPECT_TRUE(input.FeedKey("escape", true));
  EXPECT_FALSE(input.FeedKey("hyperspace", true));
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::UpArrow));
  // Name lookup ignores case, and an unknown name reads as not pressed.
  EXPECT_TRUE(input.GetKey("ESCAPE"));
  EXPECT_FALSE(input.GetKey("hyperspace"));
  // The round trip covers each value below Count, so a new key needs a name of its own: with a
  // shared name, one of the two would come back as the wrong key.
  for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i) {
    const auto key = static_cast<KeyCode>(i);
    EXPECT_EQ(engine::KeyCodeFromName(engine::KeyName(key)), key) << engine::KeyName(key);
  }
}

TEST(InputState, FingerGoesThroughItsPhasesWithDeltas) {
  Input input;
  input.FeedTouch(7, TouchPhase::Began, {10, 20}, 2);
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).fingerId, 7);
  EXPECT_EQ(input.GetTouch(0).tapCount, 2);

  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

  input.FeedTouch(7, TouchPhase::Moved, {15, 20});
  input.FeedTouch(7, TouchPhase::Moved, {18, 26});  // moves merge into one frame
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(18, 26));
  // The delta spans the whole frame, from (10, 20) to (18, 26), and not just the last move, which
  // would give (3, 6).
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(8, 6));

  input.FeedTouch(7, TouchPhase::Ended, {18, 26});
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(0, 0));
  // An ended touch stays listed for one frame so that readers can see the phase, then it is
  // removed.
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputState, QuickTouchShowsBeganThenEndedAndLaterEventsWait) {
  Input input;
  input.FeedTouch(1, TouchPhase::Began, {5, 5});
  input.FeedTouch(1, TouchPhase::Ended, {5, 5});
  input.FeedTouch(1, TouchPhase::Began, {50, 50});  // the same finger again
  // Finger 2 is fed last but is not held up by the events waiting for finger 1, so it appears in
  // the first frame.
  input.FeedTouch(2, TouchPhase::Began, {90, 90});
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(1).fingerId, 2);
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(5, 5));
  // The third frame drops the ended touch before finger 1 returns, which puts it behind finger 2
  // in the list.
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 2);  // order is the order fingers went down
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(1).position, glm::vec2(50, 50));
}

TEST(InputState, EventsForUnknownFingersAndTooManyFingersAreIgnored) {
  Input input;
  // A move or end without an earlier Began creates no touch, so these two take up no slot.
  input.FeedTouch(3, TouchPhase::Moved, {1, 1});
  input.FeedTouch(3, TouchPhase::Ended, {1, 1});
  for (int finger = 0; finger < 12; ++finger) input.FeedTouch(100 + finger, TouchPhase::Began, {0, 0});
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), static_cast<int>(Input::kMaxTouches));
  EXPECT_EQ(input.GetTouch(99).phase, TouchPhase::Stationary);  // out of range reads as an idle touch
}

TEST(InputState, PointerButtonsAndDoubleClick) {
  Input input;
  input.FeedMouseMove({40, 60});
  input.FeedMouseButton(MouseButton::Left, true, 2);
  input.FeedMouseButton(MouseButton::Left, false);
  // This move follows a release that must wait for the next frame. Letting it overtake would
  // report the press at (45, 60), where it did not happen.
  input.FeedMouseMove({45, 60});
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Left));
  EXPECT_TRUE(input.mouseDoubleClick());
  EXPECT_EQ(input.mousePosition(), glm::vec2(40, 60));  // the move after the release waits with it
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Left));
  EXPECT_FALSE(input.GetMouseButton(MouseButton::Left));
  EXPECT_FALSE(input.mouseDoubleClick());
  EXPECT_EQ(input.mousePosition(), glm::vec2(45, 60));
}

TEST(InputState, AccelerationAppearsAtTheFrameAndResetForgetsEverything) {
  Input input;
  input.SetAccelerometerPresent(true);
  input.SetAcceleration({0.1f, 0.2f, -0.9f});
  EXPECT_EQ(input.acceleration(), glm::vec3(0.0f));
  input.BeginFrame();
  EXPECT_EQ(input.acceleration(), glm::vec3(0.1f, 0.2f, -0.9f));
  EXPECT_TRUE(input.accelerometerPresent());

  input.FeedKey(KeyCode::A, true);
  input.FeedTouch(1, TouchPhase::Began, {1, 1});
  // A key and a touch are still queued at this point. Reset has to discard them as well as the
  // current reading, or the next BeginFrame would bring them back.
  input.Reset();
  input.BeginFrame();
  EXPECT_FALSE(input.GetKey(KeyCode::A));
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.acceleration(), glm::vec3(0.0f));
  EXPECT_FALSE(input.accelerometerPresent());
}

TEST(InputState, FloodBetweenFramesIsDroppedWithAWarning) {
  Input input;
  for (std::size_t i = 0; i < Input::kMaxQueuedEvents + 10; ++i) input.FeedMouseMove({float(i), 0});
  // Capture starts after the feeding, so the warning must come from BeginFrame, with the total,
  // and not from the feed calls.
  LogCapture log;
  input.BeginFrame();
  EXPECT_EQ(input.droppedEvents(), 10u);
  EXPECT_TRUE(log.Contains("10 events dropped"));
  // The queue keeps the oldest events and turns away the newest, so the last of the kept moves
  // decides the position.
  EXPECT_EQ(input.mousePosition().x, float(Input::kMaxQueuedEvents - 1));
}

}  // namespace
