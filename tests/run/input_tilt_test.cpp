/*
 * Checks how accelerometer readings become the runner's lean, and how the sensitivity setting is
 * loaded, limited and stored. A reading passes through the input state, is normalised and squared
 * with its sign kept, then scaled by a gain and clamped to the range -1 to 1. The value before
 * clamping is read through a static function of GameInput. Tests call init first, since it
 * supplies the host and loads the stored sensitivity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "input_test_host.h"
#include "run/touch_input.h"
#include "support/log_capture.h"

namespace {

class TiltTest : public ::testing::Test {
 protected:
  float LeanFor(glm::vec3 acceleration) {
    state.SetAcceleration(acceleration);
    state.BeginFrame();
    return touch.update(false);
  }

  // A device rolled so that gravity has this x component (in g) along the screen.
  static glm::vec3 Rolled(float x) { return {x, 0.0f, -std::sqrt(1.0f - x * x)}; }

  ScopedInputPrefs prefs;
  FakeInputHost host;
  engine::Input state;
  TouchInput touch{state};
};

TEST_F(TiltTest, LeanFollowsTheSquareOfTheTiltScaledBySensitivity) {
  // The phone rows fit a gain of 10 + 20 * sensitivity. At 0.5 that is 20, so x = 0.1 gives 0.01 *
  // 20 = 0.2, and x = -0.8 gives -0.64 * 20 = -12.8 before clamping.
  const struct {
    float sensitivity, x;
    bool tablet;
    float lean, unclamped;
  } cases[] = {
      {0.5f, 0.0f, false, 0.0f, 0.0f},
      {0.5f, 0.1f, false, 0.2f, 0.2f},     // x right gives a lean to the right
      {0.5f, -0.1f, false, -0.2f, -0.2f},
      {1.0f, 0.1f, false, 0.3f, 0.3f},
      {0.0f, 0.1f, false, 0.1f, 0.1f},
      {0.5f, 0.1f, true, 0.3f, 0.3f},      // the tablet gain is 30
      {0.5f, 0.5f, false, 1.0f, 5.0f},     // clamped, the raw value kept aside
      {0.5f, -0.8f, false, -1.0f, -12.8f},
  };
  for (const auto& c : cases) {
    host.iPad = c.tablet;
    touch.init(&host);
    // This has to follow init, which would otherwise load the sensitivity stored by the previous
    // case.
    touch.SetSensitivity(c.sensitivity);
    const float lean = LeanFor(Rolled(c.x));
    EXPECT_NEAR(lean, c.lean, 1e-5f) << "sensitivity " << c.sensitivity << " x " << c.x;
    EXPECT_NEAR(GameInput::PlayerXOffsetUnclamped(), c.unclamped, 1e-4f) << c.x;
  }
}

TEST_F(TiltTest, ReadingIsNormalisedBeforeUse) {
  touch.init(&host);
  // The same direction at twice the strength leans the same way by the same amount.
  EXPECT_NEAR(LeanFor(Rolled(0.1f) * 2.0f), 0.2f, 1e-5f);
  EXPECT_NEAR(glm::length(touch.accelerometerNormalized), 1.0f, 1e-6f);
}

TEST_F(TiltTest, MissingOrBrokenReadingsGiveNoTilt) {
  touch.init(&host);
  const float inf = std::numeric_limits<float>::infinity();
  // A zero or tiny vector has no usable direction, and dividing an infinite one by its length
  // would give NaN, so these all have to become a zero vector.
  const glm::vec3 readings[] = {
      {0.0f, 0.0f, 0.0f}, {1e-9f, 0.0f, 0.0f}, {NAN, 0.0f, -1.0f}, {inf, 0.0f, 0.0f}, {0.0f, -inf, 0.0f}};
  for (const glm::vec3& reading : readings) {
    const float lean = LeanFor(reading);
    EXPECT_EQ(lean, 0.0f) << reading.x << "," << reading.y << "," << reading.z;
    EXPECT_EQ(touch.getAccelerometerForceX(), 0.0f);
    EXPECT_EQ(touch.accelerometerNormalized, glm::vec3(0.0f));
    EXPECT_FALSE(std::isnan(GameInput::PlayerXOffsetUnclamped()));
  }
}

TEST_F(TiltTest, StumblingFreezesTheLean) {
  touch.init(&host);
  host.stumbling = true;
  host.playerXOffset = -0.35f;
  // Without the stumble this roll would lean by 0.04 * 20 = 0.8 at the default sensitivity. The
  // host's current offset is returned in its place.
  EXPECT_FLOAT_EQ(LeanFor(Rolled(0.2f)), -0.35f);
}

TEST_F(TiltTest, StoredSensitivityIsPulledIntoTheSliderRange) {
  const struct {
    bool stored;
    float value, expected;
    bool logged;
  } cases[] = {
      {false, 0.0f, 0.5f, false}, {true, 0.8f, 0.8f, false}, {true, 1.0f, 1.0f, false},
      {true, 2.0f, 1.0f, true},   {true, -1.0f, 0.0f, true},
  };
  for (const auto& c : cases) {
    prefs.Clear();
    if (c.stored) engine::PlayerPrefs::SetFloat("Sensitivity", c.value);
    LogCapture log;
    TouchInput fresh{state};
    fresh.init(&host);
    EXPECT_FLOAT_EQ(fresh.Sensitivity(), c.expected) << c.value;
    // The fallback of -7 lies outside the slider range, so a value that was not written back
    // cannot pass by chance. Even the default of 0.5 is stored on loading.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("Sensitivity", -7.0f), c.expected) << "written back";
    EXPECT_EQ(log.Contains("Sensitivity"), c.logged) << c.value;
  }
}

TEST_F(TiltTest, SliderValueIsClampedStoredAtOnceAndNonFiniteIgnored) {
  touch.init(&host);
  touch.SetSensitivity(0.7f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("Sensitivity", -7.0f), 0.7f);
  touch.SetSensitivity(5.0f);
  EXPECT_FLOAT_EQ(touch.Sensitivity(), 1.0f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("Sensitivity", -7.0f), 1.0f);
  // Capture begins after the clamped call, so the message must come from the NaN. Clamping by
  // comparison cannot catch NaN, which is why it is refused and the old value kept in both places.
  LogCapture log;
  touch.SetSensitivity(NAN);
  EXPECT_FLOAT_EQ(touch.Sensitivity(), 1.0f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("Sensitivity", -7.0f), 1.0f);
  EXPECT_TRUE(log.Contains("ignored"));
}

}  // namespace
