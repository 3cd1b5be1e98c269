/*
 * Checks the runner's keyframed clips: that each clip the animation can ask for exists, that the
 * action clips give recognisable poses, and that sampling and blending follow their rules. The
 * first two tests use the clips loaded in SetUp, with poses going through RunnerFigure::AnglesFor
 * as a single clip at full weight. The last one loads a small set of its own, so its expected
 * numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/runner_clips.h"
#include "frontend/runner_figure.h"
#include "run/runner_animation.h"

namespace {

class RunnerClipsTest : public ::testing::Test {
 protected:
  // A failed load stops the test here, before missing clips could show up as a string of
  // misleading pose failures.
  void SetUp() override { ASSERT_TRUE(clips.Load()); }
  frontend::JointAngles At(std::string_view clip, float time) const {
    frontend::RunnerPose pose;
    pose.clips[0] = {clip, time, 1.0f};
    pose.clipCount = 1;
    return frontend::RunnerFigure::AnglesFor(pose, &clips);
  }
  frontend::RunnerClips clips;
};

TEST_F(RunnerClipsTest, EveryClipTheRunnerCanPlayHasKeyframes) {
  RunnerAnimation animation;
  for (int type = 0; type < RunnerAnimation::kTypeCount; ++type) {
    for (const std::string& clip : animation.ClipsOf(static_cast<AnimType>(type))) {
      // EXPECT and not ASSERT, so one run names all the missing clips.
      EXPECT_TRUE(clips.Has(clip)) << clip;
    }
  }
  // Asked for by name, whatever the lists above contain.
  EXPECT_TRUE(clips.Has("CarriedOff01"));
}

// Each action looks like itself: a pose mid-clip that no stride has.
TEST_F(RunnerClipsTest, EachActionsPoseLooksLikeItself) {
  using Angles = frontend::JointAngles;
  struct Case {
    const char* clip;
    float time;
    const char* looks;
    std::function<bool(const Angles&)> is;
  };
  // The limits are loose, in degrees for the joints, so a clip can be retouched without breaking
  // them. Negative bodyPitch leans back and positive leans forward; negative yaw and roll go left.
  const Case cases[] = {
      {"Jump01", 0.2f, "tucked, arms up", [](const Angles& a) { return a.knee[0] > 90.0f && a.shoulder[0] > 130.0f; }},
      {"Jump02", 0.2f, "legs split", [](const Angles& a) { return a.hip[0] - a.hip[1] > 100.0f; }},
      {"Slide01", 0.1f, "lying back, low", [](const Angles& a) { return a.bodyPitch < -40.0f && a.hipHeight < 0.5f; }},
      {"Slide02", 0.1f, "lying back, low", [](const Angles& a) { return a.bodyPitch < -30.0f && a.hipHeight < 0.5f; }},
      {"RunStumble01", 0.12f, "pitched forward", [](const Angles& a) { return a.bodyPitch > 35.0f; }},
      {"LeftTurnSlide01", 0.2f, "turned and tipped left", [](const Angles& a) { return a.yaw < -20.0f && a.roll < -10.0f; }},
      {"RightTurnSlide01", 0.2f, "turned and tipped right", [](const Angles& a) { return a.yaw > 20.0f && a.roll > 10.0f; }},
      {"Fall01", 0.1f, "arms thrown up", [](const Angles& a) { return a.shoulder[0] > 130.0f && a.shoulder[1] > 130.0f; }},
      {"WallFail01", 0.5f, "knocked flat", [](const Angles& a) { return a.bodyPitch < -60.0f && a.hipHeight < 0.4f; }},
      {"Grab01", 0.35f, "hanging by the arms", [](const Angles& a) { return a.lift > 0.3f && a.shoulder[0] > 150.0f; }},
      {"Float", 0.3f, "sitting in the air", [](const Angles& a) { return a.lift > 0.3f && a.hip[0] > 60.0f && a.knee[0] > 80.0f; }},
  };
  const Angles run = At("Run01", 0.1f);
  for (const Case& c : cases) {
    EXPECT_TRUE(c.is(At(c.clip, c.time))) << c.clip << " is not " << c.looks;
    // The same test must fail for the run pose; otherwise its limits would be too wide to tell the
    // action from a stride.
    EXPECT_FALSE(c.is(run)) << "the run is " << c.looks << " too";
  }
}

TEST_F(RunnerClipsTest, LoopsWrapEndsHoldAndBlendsMixByWeight) {
  frontend::RunnerClips own;
  ASSERT_TRUE(own.LoadText(R"({"clips": [
      {"name": "A", "length": 1.0, "wrap": "loop", "keys": [{"t": 0, "pitch": 0}, {"t": 0.5, "pitch": 10}]},
      {"name": "B", "length": 1.0, "wrap": "once", "keys": [{"t": 0, "pitch": 20}, {"t": 1.0, "pitch": 40}]}]})"));
  struct Case {
    const char* clip;
    float time;
    float pitch;
  };
  // A has no key at its end, so from 0.5 to 1.0 it heads back to its first key: 0.75 is halfway
  // from 10 to 0, giving 5. Time 1.25 wraps to 0.25, also 5. B plays once, so 3.0 holds the last
  // key's 40 and -1.0 the first key's 20.
  for (const Case& c : {Case{"A", 0.25f, 5.0f}, Case{"A", 0.75f, 5.0f}, Case{"A", 1.25f, 5.0f}, Case{"B", 0.5f, 30.0f},
                        Case{"B", 3.0f, 40.0f}, Case{"B", -1.0f, 20.0f}}) {
    EXPECT_FLOAT_EQ(own.Sample(c.clip, c.time).bodyPitch, c.pitch) << c.clip << " at " << c.time;
  }
  // The known clips give 10 * 0.25 + 20 * 0.75 = 17.5. The unknown clip's weight of 1.0 must
  // neither add to that nor dilute it.
  const frontend::ClipSample mix[] = {{"A", 0.5f, 0.25f}, {"B", 0.0f, 0.75f}, {"unknown", 0.0f, 1.0f}};
  frontend::JointAngles out;
  ASSERT_TRUE(own.Blend(mix, 3, out));
  EXPECT_FLOAT_EQ(out.bodyPitch, 10.0f * 0.25f + 20.0f * 0.75f);
  const frontend::ClipSample none[] = {{"unknown", 0.0f, 1.0f}, {"A", 0.0f, 0.0f}};
  // With one clip unknown and the other at zero weight there is nothing to mix, and Blend reports
  // that by returning false.
  EXPECT_FALSE(own.Blend(none, 2, out));
  // Valid JSON of the wrong shape is refused just like text that does not parse.
  EXPECT_FALSE(own.LoadText("{\"clips\": 3}"));
  EXPECT_FALSE(own.LoadText("not json"));
}

}  // namespace
