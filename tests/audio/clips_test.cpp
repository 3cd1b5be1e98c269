/*
 * Checks the way from a clip name or an effect cue to a start on the audio device. Missing clips
 * must be logged and start nothing, known names must start exactly one clip, and each cue in a
 * table must lead to its one-shot and its clip on the shared loop source. The last test covers the
 * link from the run's controller and player back to the audio manager.
 */
#include <ostream>
#include <string>

#include "audio/audio_fixture.h"
#include "run/runner_effects_sound.h"
#include "support/log_capture.h"

namespace {

TEST_F(AudioTest, AMissingClipIsReportedOnceNotEveryFrame) {
  LogCapture log;
  for (int i = 0; i < 30; ++i) {
    audio->PlayClip("no_such_clip", 1.0f, 1.0f);
    audio->PlayClip("another_missing", 1.0f, 1.0f);
    Frame();
  }
  // Sixty requests for two missing names give two lines: one for each name, not one for each
  // request.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"problem!", "problem!"}));
  EXPECT_TRUE(device.Starts().empty());
}

TEST_F(AudioTest, TheRunsClipNamesPlayTheCharactersClips) {
  for (const char* name : {"jump", "land", "slide", "baboon_grab", "fail_tree", "fail_rock", "fail_fall", "MusicBox",
                           "qix_UI_CoinMeterFull", "qix_TimeClock_01", "qix_ScoreMultiplier_01"}) {
    // Cleared for each name, so that the size check counts this name's starts alone.
    device.ClearStarts();
    audio->PlayClip(name, 1.0f, 1.0f);
    ASSERT_EQ(device.Starts().size(), 1u) << name;
    const std::string clip = device.Starts().front().clip;
    // A name may play as itself or as the character's version, as "jump" does with
    // "character_jump".
    EXPECT_TRUE(clip == name || clip == std::string("character_") + name) << name << " played " << clip;
  }
}

// ---------------------------------------------------------------- the runner effects' cues

struct CueCase {
  const char* cue;
  std::string effect;  // the one-shot it starts; empty for none
  std::string loop;    // the clip the shared loop plays after it; empty for none
};

// GoogleTest finds this overload by argument type and uses it to show a failing case by its cue.
void PrintTo(const CueCase& c, std::ostream* os) { *os << c.cue; }

class RunnerEffectCues : public AudioTest, public ::testing::WithParamInterface<CueCase> {};

TEST_P(RunnerEffectCues, EachCueSoundsAsTheTableSays) {
  RunnerEffectsSound sound(*audio);
  // Cues without sound, such as "BoostTrail:on", must be known too, so their silence is not that
  // of an unknown name.
  ASSERT_TRUE(RunnerEffectsSound::IsKnownCue(GetParam().cue));
  sound.Show(GetParam().cue);
  // Stays empty when no one-shot starts, which matches an empty effect in the table.
  std::string started;
  for (const engine::AudioStart& start : device.Starts()) {
    if (start.oneShot) started = start.clip;
  }
  EXPECT_EQ(started, GetParam().effect);
  const auto loop = audio->Sources().StumbleProof;
  // A source that is not playing counts as no loop, whatever clip it may still hold.
  EXPECT_EQ(device.IsPlaying(loop) ? device.ClipName(loop) : std::string(), GetParam().loop);
}

// Cases are named by index because cues such as "Poof:on" contain a colon, which a test name may
// not hold.
INSTANTIATE_TEST_SUITE_P(
    Cues, RunnerEffectCues,
    ::testing::Values(CueCase{"Magnet:on", "", "qix_MagicMagnet_01"},
                      CueCase{"Poof:on", "qix_Poof_activate", "qix_Poof_loop"},
                      CueCase{"Poof:break", "qix_Poof_deactivate", ""},
                      CueCase{"qix_Poof_deactivate", "qix_Poof_deactivate", ""},
                      CueCase{"Bubble:on", "qix_VelsasBubble_01", ""},
                      CueCase{"Bubble:pop", "qix_VelsasBubble_off", ""},
                      CueCase{"StumbleProof:restart", "", "qix_StumbleProof_01"},
                      CueCase{"activate_kestor", "character_activate_kestor", ""},
                      CueCase{"BoostTrail:on", "", ""}, CueCase{"Kestor:Grab", "", ""},
                      CueCase{"grab", "", ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(AudioTest, BindingHandsTheRunItsAudio) {
  EXPECT_EQ(controller.Audio, audio.get());
  EXPECT_EQ(player.Audio, audio.get());
  // Destroying the manager must clear both pointers, or the controller and the player would keep
  // dangling ones.
  audio.reset();
  EXPECT_EQ(controller.Audio, nullptr);
  EXPECT_EQ(player.Audio, nullptr);
}

}  // namespace
