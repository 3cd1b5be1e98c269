/*
 * Checks when the runner's footsteps sound, from which clips and at what pitch. The first test
 * asks for steps directly and compares the recorded starts with a table of environment sets. The
 * others let frames pass and count the starts: without an animation the count must grow with the
 * running speed, and with one it must follow the run clip's cycle.
 */
#include <ostream>
#include <string>

#include "audio/audio_fixture.h"
#include "run/runner_animation.h"

namespace {

struct StepCase {
  int environmentSetId;
  std::string clipPrefix;  // empty: the set has no footstep list
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << "set " << c.environmentSetId; }

class FootstepsBySet : public AudioTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FootstepsBySet, StepsComeFromTheSetsListAtAPitchNearOne) {
  track.set = GetParam().environmentSetId;
  // Enough steps to see the spread: if pitches fell evenly between 0.9 and 1.1, about 50 of 200
  // would lie below 0.95 and as many above 1.05.
  for (int i = 0; i < 200; ++i) {
    audio->PlayFootsteps();
    Frame();
  }
  const std::string& prefix = GetParam().clipPrefix;
  // Sets without a list, 0 and 10 in the table, must stay silent, and then there is no pitch to
  // examine.
  if (prefix.empty()) {
    EXPECT_TRUE(device.Starts().empty());
    return;
  }
  ASSERT_EQ(device.Starts().size(), 200u);
  // Both starting values lie outside 0.9 to 1.1 on the far side, so the first step replaces them.
  float lowest = 2.0f, highest = 0.0f;
  for (const engine::AudioStart& start : device.Starts()) {
    EXPECT_EQ(start.source, audio->Sources().CharacterSound);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(start.clip.rfind(prefix, 0), 0u) << start.clip;
    lowest = std::min(lowest, start.pitch);
    highest = std::max(highest, start.pitch);
  }
  EXPECT_GE(lowest, 0.9f);
  EXPECT_LE(highest, 1.1f);
  // The pitch really varies: a fixed pitch would also stay in range.
  EXPECT_LT(lowest, 0.95f);
  EXPECT_GT(highest, 1.05f);
}

INSTANTIATE_TEST_SUITE_P(Sets, FootstepsBySet,
                         ::testing::Values(StepCase{0, ""}, StepCase{1, "character_footstep_fh_"},
                                           StepCase{2, "character_footstep_df_"},
                                           StepCase{3, "character_footstep_amb_"},
                                           StepCase{4, "character_footstep_cv_"}, StepCase{10, ""}));

TEST_F(AudioTest, ARunningRunnerStepsFasterAtSpeed) {
  player.IsOnGround = true;
  auto stepsIn = [&](float speed) {
    player.SetPlayerVelocity(speed);
    // Cleared after the speed is set, so both speeds are counted over the same 600 frames from an
    // empty list.
    device.ClearStarts();
    Frames(600);
    return device.Starts().size();
  };
  const std::size_t slow = stepsIn(2.0f);
  const std::size_t fast = stepsIn(player._MaxRunVelocity);
  EXPECT_GT(slow, 0u);
  EXPECT_GT(fast, slow);
}

// With its animations the runner steps where the run clip puts a foot down: twice a cycle,
// and not at all while another clip leads.
TEST_F(AudioTest, TheRunClipPutsTheFeetDownTwiceACycle) {
  RunnerAnimation animation;
  // The player holds a plain pointer to this local, so it is set back to null before the test ends
  // and the animation goes.
  player.Animation = &animation;
  player.IsOnGround = true;
  player.SetPlayerVelocity(player._MaxRunVelocity);
  animation.doPlayAnimation(AnimType::kRun, false, false);
  const float cycle = animation.GetAnimState(AnimType::kRun)->length;
  auto stepsOver = [&](int frames) {
    device.ClearStarts();
    for (int i = 0; i < frames; ++i) {
      // The animation moves before the audio's frame, so that the audio sees the clip where it
      // stands in this frame.
      animation.Step(kFrame, player.getRunVelocity(), player._MaxRunVelocity);
      Frame();
    }
    return device.Starts().size();
  };
  // One uncounted frame gets the clip under way; the next call clears whatever it started.
  stepsOver(1);
  // Rounded to the nearest frame. A clip of 0.6 s at 60 frames a second would need 4 x 0.6 x 60 =
  // 144 frames, and two steps in each of four cycles make 8.
  const int fourCycles = static_cast<int>(std::lround(4.0f * cycle / kFrame));
  EXPECT_EQ(stepsOver(fourCycles), 8u);
  animation.doPlayAnimation(AnimType::kSlideIdle, false, false);
  EXPECT_EQ(stepsOver(fourCycles), 0u);
  player.Animation = nullptr;
}

}  // namespace
