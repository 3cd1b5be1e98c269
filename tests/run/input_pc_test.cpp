/*
 * Drives a keyboard-controlled PCInput against a fake host and checks the requests, tilt and host
 * calls that result. Key events fed to the input state become visible at BeginFrame and are acted
 * on by the following update, so tests step the two in that order. The fixture holds one input,
 * while the key table builds a new one per case.
 */
#include <gtest/gtest.h>

#include "input_test_host.h"
#include "run/pc_input.h"

namespace {

class PCInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc.init(&host);
  }

  void Press(engine::KeyCode key) {
    state.FeedKey(key, true);
    state.BeginFrame();
    pc.update(false);
    state.FeedKey(key, false);
  }

  void Frames(float seconds) {
    // The 1e-4 slack absorbs rounding in the summed steps, so 0.5 seconds at 0.1 a frame gives
    // five passes and not a sixth.
    for (float t = 0.0f; t < seconds - 1e-4f; t += host.deltaTime) {
      state.BeginFrame();
      pc.update(false);
    }
  }

  void Hold(engine::KeyCode key, float seconds) {
    state.FeedKey(key, true);
    Frames(seconds);
    state.FeedKey(key, false);
  }

  ScopedInputPrefs prefs;
  FakeInputHost host;
  engine::Input state;
  PCInput pc{state};
};

TEST_F(PCInputTest, InitLeavesItDisabledAsTheStandby) {
  EXPECT_EQ(PCInput::Instance, &pc);
  EXPECT_FALSE(pc.enabled());
}

TEST_F(PCInputTest, KeysRaiseTheSameRequestsAsSwipes) {
  using engine::KeyCode;
  enum Expect { Jump, Slide, Left, Right, Power };
  host.closeToTurn = true;
  const struct {
    KeyCode key;
    Expect expect;
  } cases[] = {{KeyCode::W, Jump},         {KeyCode::UpArrow, Jump},   {KeyCode::S, Slide},
               {KeyCode::DownArrow, Slide}, {KeyCode::A, Left},         {KeyCode::LeftArrow, Left},
               {KeyCode::D, Right},         {KeyCode::RightArrow, Right}, {KeyCode::P, Power}};
  for (const auto& c : cases) {
    // The copy keeps closeToTurn but has its own zero counters, so no power use or stumble carries
    // over from an earlier key.
    FakeInputHost fresh = host;
    engine::Input keys;
    PCInput input{keys};
    input.init(&fresh);
    keys.FeedKey(c.key, true);
    keys.BeginFrame();
    input.update(false);
    SCOPED_TRACE(std::string(engine::KeyName(c.key)));
    EXPECT_EQ(input.ShouldJump, c.expect == Jump);
    EXPECT_EQ(input.ShouldSlide, c.expect == Slide);
    EXPECT_EQ(input.ShouldTurnLeft(), c.expect == Left);
    EXPECT_EQ(input.ShouldTurnRight(), c.expect == Right);
    EXPECT_EQ(fresh.powersUsed, c.expect == Power ? 1 : 0);
    EXPECT_TRUE(fresh.stumbles.empty());
  }
}

TEST_F(PCInputTest, HoldingAKeyRaisesItOnce) {
  host.deltaTime = 0.1f;
  Hold(engine::KeyCode::P, 0.5f);
  EXPECT_EQ(host.powersUsed, 1);
}

TEST_F(PCInputTest, TurnKeyFarFromACornerTripsTheRunner) {
  Press(engine::KeyCode::D);
  EXPECT_TRUE(pc.ShouldTurnRight());
  ASSERT_EQ(host.stumbles.size(), 1u);
  EXPECT_FLOAT_EQ(host.stumbles[0].amount, 0.05f);
  EXPECT_TRUE(host.stumbles[0].badTurn);
}

TEST_F(PCInputTest, ZAndXTiltAndLettingGoLevelsOut) {
  host.deltaTime = 0.1f;
  state.FeedKey(engine::KeyCode::X, true);
  Frames(0.5f);
  EXPECT_NEAR(pc.SimulatedTiltAmount, -0.5f, 1e-5f);
  EXPECT_NEAR(pc.getAccelerometerForceX(), -0.5f, 1e-5f);
  // Five frames gave -0.5, so ten more would reach -1.5 without the limit at -1.
  Frames(1.0f);
  EXPECT_FLOAT_EQ(pc.SimulatedTiltAmount, -1.0f);

  state.FeedKey(engine::KeyCode::X, false);
  // One frame is enough to level out from full tilt, unlike the build-up of 0.1 a frame.
  Frames(0.1f);
  EXPECT_FLOAT_EQ(pc.SimulatedTiltAmount, 0.0f);

  Hold(engine::KeyCode::Z, 3.0f);
  EXPECT_FLOAT_EQ(pc.SimulatedTiltAmount, 1.0f);
  // Tilting with z leans the runner left, x leans it right.
  state.BeginFrame();
  // BeginFrame has just applied the release queued by Hold, yet the full lean is still expected,
  // so update returns the lean built up before it levels the tilt.
  EXPECT_FLOAT_EQ(pc.update(false), -1.0f);
}

TEST_F(PCInputTest, FlyModeIgnoresTheKeyboard) {
  state.FeedKey(engine::KeyCode::W, true);
  state.FeedKey(engine::KeyCode::X, true);
  state.BeginFrame();
  pc.update(true);
  EXPECT_FALSE(pc.ShouldJump);
  EXPECT_FLOAT_EQ(pc.SimulatedTiltAmount, 0.0f);
}

}  // namespace
