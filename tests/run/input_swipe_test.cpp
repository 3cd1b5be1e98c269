/*
 * Follows a swipe from its geometry to the request it raises. The first tests cover the plain
 * functions for sector, bearing and minimum distance. The rest send TouchBegan and TouchMoved to a
 * TouchInput and read its request flags and the calls recorded by the fake host. No update runs in
 * these tests, so requests do not expire between steps, and a test that needs a clean slate builds
 * another TouchInput.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "input_test_host.h"
#include "run/swipe_sectors.h"
#include "run/touch_input.h"

namespace {

struct SectorCase {
  float bearing;
  // Added to each sector border, in degrees: with a shift of 2 the border at 40 moves to 42, so a
  // bearing of 41 changes from right to up.
  float borderShift;
  SwipeDirection expected;
};

TEST(SwipeSectors, BearingPicksTheSectorWithBordersOwnedByTheLowerSide) {
  // Unshifted borders lie at 40, 140, 220 and 320, and a bearing exactly on one belongs to the
  // sector below it. Up is the sector that wraps through zero, from just above 320 round to 40.
  const SectorCase cases[] = {
      {0.0f, 0.0f, SwipeDirection::Up},      {40.0f, 0.0f, SwipeDirection::Up},
      {40.1f, 0.0f, SwipeDirection::Right},  {90.0f, 0.0f, SwipeDirection::Right},
      {140.0f, 0.0f, SwipeDirection::Right}, {140.1f, 0.0f, SwipeDirection::Down},
      {220.0f, 0.0f, SwipeDirection::Down},  {220.1f, 0.0f, SwipeDirection::Left},
      {320.0f, 0.0f, SwipeDirection::Left},  {320.1f, 0.0f, SwipeDirection::Up},
      {359.9f, 0.0f, SwipeDirection::Up},
      // Full tilt one way moves every border by 2 degrees.
      {41.0f, 2.0f, SwipeDirection::Up},     {42.1f, 2.0f, SwipeDirection::Right},
      {321.0f, 2.0f, SwipeDirection::Left},  {322.1f, 2.0f, SwipeDirection::Up},
      {38.5f, -2.0f, SwipeDirection::Right}, {318.5f, -2.0f, SwipeDirection::Up},
  };
  for (const SectorCase& c : cases) {
    EXPECT_EQ(SwipeDirectionForBearing(c.bearing, c.borderShift), c.expected)
        << "bearing " << c.bearing << " shift " << c.borderShift;
  }
}

TEST(SwipeSectors, BearingIsClockwiseFromUpTheScreen) {
  const struct {
    glm::vec2 to;
    float bearing;
  } cases[] = {{{0, 1}, 0.0f}, {{1, 1}, 45.0f}, {{1, 0}, 90.0f}, {{0, -1}, 180.0f}, {{-1, 0}, 270.0f}, {{-1, 1}, 315.0f}};
  for (const auto& c : cases) {
    // Starting at (10, 10) shows that the bearing depends on the difference between the points.
    // Leftward swipes must come out as 270 and 315, not as negative angles, because the sector
    // borders run from 0 to 360.
    EXPECT_NEAR(SwipeBearing({10.0f, 10.0f}, glm::vec2(10.0f, 10.0f) + c.to * 30.0f), c.bearing, 1e-3f)
        << c.to.x << "," << c.to.y;
  }
}

TEST(SwipeSectors, MinimumDistanceScalesWithDpiAndFallsBackToOne) {
  EXPECT_FLOAT_EQ(MinimumSwipeDistance(160.0f), 25.0f);
  EXPECT_FLOAT_EQ(MinimumSwipeDistance(320.0f), 50.0f);
  // A zero, negative or NaN dpi counts as a scale of one, the same as 160, so an unknown screen
  // still gets a usable minimum.
  EXPECT_FLOAT_EQ(MinimumSwipeDistance(0.0f), 25.0f);
  EXPECT_FLOAT_EQ(MinimumSwipeDistance(-5.0f), 25.0f);
  EXPECT_FLOAT_EQ(MinimumSwipeDistance(NAN), 25.0f);
}

class SwipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    touch.init(&host);
  }

  // A finger going down at `start` and moving by each offset in turn.
  void Swipe(glm::vec2 start, std::initializer_list<glm::vec2> offsets) {
    touch.TouchBegan(start);
    // Offsets are measured from the start point, not from the previous move.
    for (glm::vec2 offset : offsets) touch.TouchMoved(start + offset);
  }

  ScopedInputPrefs prefs;
  FakeInputHost host;
  engine::Input state;
  TouchInput touch{state};
};

TEST_F(SwipeTest, DirectionsBecomeRequestsNearATurn) {
  host.closeToTurn = true;
  const struct {
    glm::vec2 offset;
    bool jump, slide, left, right;
  } cases[] = {
      {{0, 30}, true, false, false, false},
      {{0, -30}, false, true, false, false},
      {{30, 0}, false, false, false, true},
      {{-30, 0}, false, false, true, false},
      {{20, 30}, true, false, false, false},   // about 34 degrees: still up
      {{-20, -30}, false, true, false, false},  // about 214 degrees: still down
  };
  for (const auto& c : cases) {
    TouchInput fresh{state};
    fresh.init(&host);
    fresh.TouchBegan({100, 100});
    fresh.TouchMoved(glm::vec2(100, 100) + c.offset);
    SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
    EXPECT_EQ(fresh.ShouldJump, c.jump);
    EXPECT_EQ(fresh.ShouldSlide, c.slide);
    EXPECT_EQ(fresh.ShouldTurnLeft(), c.left);
    EXPECT_EQ(fresh.ShouldTurnRight(), c.right);
    // An accepted gesture closes the swipe, which is what stops the same finger from raising
    // another request.
    EXPECT_FALSE(fresh.IsSwiping);
  }
  EXPECT_TRUE(host.stumbles.empty());
}

TEST_F(SwipeTest, SwipeCountsOnceItReachesTheDpiScaledMinimum) {
  const struct {
    float dpi, shortMove, enoughMove;
  } cases[] = {{160.0f, 24.9f, 25.0f}, {320.0f, 49.9f, 50.0f}, {0.0f, 24.9f, 25.0f}};
  for (const auto& c : cases) {
    host.dpi = c.dpi;
    TouchInput fresh{state};
    fresh.init(&host);
    fresh.TouchBegan({200, 200});
    fresh.TouchMoved({200, 200 + c.shortMove});
    EXPECT_FALSE(fresh.ShouldJump) << c.dpi;
    EXPECT_TRUE(fresh.IsSwiping) << c.dpi;
    // This is a tiny step from the last move but 25 pixels from where the finger went down at 160
    // dpi, so distance is taken from the start. The minimum itself is enough.
    fresh.TouchMoved({200, 200 + c.enoughMove});
    EXPECT_TRUE(fresh.ShouldJump) << c.dpi;
  }
}

TEST_F(SwipeTest, TiltSwingsTheSectorBorders) {
  // 41 degrees: a right turn on a level device, a jump at full tilt.
  const float radians = 41.0f / kDegreesPerRadian;
  // Sine goes to x and cosine to y because bearings run clockwise from straight up. The length of
  // 40 clears the minimum of 25.
  const glm::vec2 move(std::sin(radians) * 40.0f, std::cos(radians) * 40.0f);
  host.closeToTurn = true;
  Swipe({300, 300}, {move});
  EXPECT_TRUE(touch.ShouldTurnRight());
  EXPECT_FALSE(touch.ShouldJump);

  state.SetAcceleration({1.0f, 0.0f, 0.0f});
  // The reading becomes visible at BeginFrame, so this must come before the tilted swipe. It moves
  // the border from 40 to 42 degrees, past the bearing of 41.
  state.BeginFrame();
  TouchInput tilted{state};
  tilted.init(&host);
  tilted.TouchBegan({300, 300});
  tilted.TouchMoved(glm::vec2(300, 300) + move);
  EXPECT_TRUE(tilted.ShouldJump);
  EXPECT_FALSE(tilted.ShouldTurnRight());
}

TEST_F(SwipeTest, SidewaysSwipeFarFromATurnWaitsForTwiceTheMinimumThenStumbles) {
  // Twice the minimum is 50 at the default dpi, and here the limit itself is not enough, unlike
  // the plain minimum. The swipe stays open, so the same finger can still complete it at 51.
  Swipe({100, 100}, {{30, 0}, {50, 0}});
  EXPECT_FALSE(touch.ShouldTurnRight());
  EXPECT_TRUE(touch.IsSwiping);
  EXPECT_TRUE(host.stumbles.empty());

  touch.TouchMoved({151, 100});
  EXPECT_TRUE(touch.ShouldTurnRight());
  EXPECT_EQ(host.earlyTurnRight, 1);
  ASSERT_EQ(host.stumbles.size(), 1u);
  EXPECT_FLOAT_EQ(host.stumbles[0].amount, 0.1f);
  EXPECT_TRUE(host.stumbles[0].badTurn);
}

TEST_F(SwipeTest, BadTurnIsSparedWhenTheRunnerCanIgnoreStumbles) {
  host.ignoresStumble = true;
  Swipe({100, 100}, {{-60, 0}});
  EXPECT_TRUE(touch.ShouldTurnLeft());
  // The early turn is still reported to the host and the request still stands; just the stumble is
  // withheld.
  EXPECT_EQ(host.earlyTurnLeft, 1);
  EXPECT_TRUE(host.stumbles.empty());
}

TEST_F(SwipeTest, TurnSwipesNeedARunnerOnAPiece) {
  host.onPiece = false;
  host.closeToTurn = true;
  // At 80 pixels and close to a turn nothing else stands in the way, so the missing piece alone
  // holds the request back.
  Swipe({100, 100}, {{80, 0}});
  EXPECT_FALSE(touch.ShouldTurnRight());
  EXPECT_TRUE(touch.IsSwiping);
}

TEST_F(SwipeTest, OneTouchGivesOneGesture) {
  Swipe({100, 100}, {{0, 30}, {0, -200}});
  EXPECT_TRUE(touch.ShouldJump);
  EXPECT_FALSE(touch.ShouldSlide);

  // Putting a finger down again rearms detection, and 40 pixels downward then makes a slide.
  touch.TouchBegan({100, 100});
  touch.TouchMoved({100, 60});
  EXPECT_TRUE(touch.ShouldSlide);
}

TEST_F(SwipeTest, SwipesAreIgnoredWhileTheRunCannotTakeThem) {
  const struct {
    const char* name;
    void (*set)(FakeInputHost&);
  } cases[] = {
      {"paused", [](FakeInputHost& h) { h.paused = true; }},
      {"intro", [](FakeInputHost& h) { h.intro = true; }},
      {"game over", [](FakeInputHost& h) { h.gameOver = true; }},
      {"time stopped", [](FakeInputHost& h) { h.timeScale = 0.0f; }},
  };
  for (const auto& c : cases) {
    FakeInputHost blocked;
    c.set(blocked);
    TouchInput fresh{state};
    fresh.init(&blocked);
    fresh.TouchBegan({100, 100});
    // Setting the swipe up by hand makes the check rest on TouchMoved refusing the move, whatever
    // TouchBegan did.
    fresh.IsSwiping = true;  // as if the finger went down before the run stopped
    fresh.LastSwipePoint = {100, 100};
    fresh.TouchMoved({100, 200});
    EXPECT_FALSE(fresh.ShouldJump) << c.name;
  }

  TouchInput disabled{state};
  disabled.init(&host);
  disabled.SetEnabled(false);
  disabled.TouchBegan({100, 100});
  EXPECT_FALSE(disabled.IsSwiping);
}

TEST_F(SwipeTest, TouchInFlyModeStartsTheCameraMenuAnimation) {
  host.cameraFlying = true;
  // The touch itself starts the animation, with no update in between.
  touch.TouchBegan({10, 10});
  EXPECT_EQ(host.menuAnimations, 1);
}

}  // namespace
