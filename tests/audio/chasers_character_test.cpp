/*
 * Checks which clips sound for the runner's character and for the pack that chases it. The first
 * fixture drives an audio manager directly and reads a recording device: which clips were started,
 * what a source holds and at what gain. The second assembles a whole game on the shared engine and
 * looks for the clips among the recorded starts or on the sources. There the order matters: the
 * chatter is checked only after a stumble has let the pack catch up.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>

#include "audio_fixture.h"
#include "engine/engine.h"
#include "game/autopilot.h"
#include "game/headless_driver.h"
#include "game/window_session.h"
#include "profile/character_stats.h"
#include "profile/game_profile.h"
#include "run/run_chaser_pack.h"
#include "run/runner_animation.h"
#include "support/scratch_game_folder.h"

namespace {

// Gives a missing clip the text "none", so a comparison fails with a readable message instead of
// reading through a null pointer.
std::string ClipName(const AudioClip* clip) { return clip != nullptr ? clip->name : "none"; }

class CharacterSoundsTest : public AudioTest {};

// A character speaks with its own voice where it has one and with the shared clips elsewhere.
TEST_F(CharacterSoundsTest, ACharactersOwnClipsStandInForTheSharedOnes) {
  struct Case {
    const char* character;
    const char* jump;
    const char* land;
  };
  // "Marla" with a capital and "tobin" without one both lead to lower-case clip names. An unknown
  // or empty name gets the shared jump, and landing is shared by all four.
  const Case cases[] = {
      {"Marla", "marla_jump", "character_land"},
      {"tobin", "tobin_jump", "character_land"},
      {"Nobody", "character_jump", "character_land"},
      {"", "character_jump", "character_land"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    audio->SetCharacter(c.character);
    EXPECT_EQ(ClipName(audio->Character().jump), c.jump);
    EXPECT_EQ(ClipName(audio->Character().land), c.land);
    // Fatal on null, because the next check reads the list through this pointer.
    ASSERT_NE(audio->Character().FootstepsFor(1), nullptr);
    EXPECT_FALSE(audio->Character().FootstepsFor(1)->empty()) << "the shared footsteps";
    // The plain name goes through the current character: after "Marla" the device must record
    // "marla_jump". Starts pile up over the cases, so the last one is read.
    audio->PlayClip("jump", 1.0f, 1.0f);
    EXPECT_EQ(device.Starts().back().clip, c.jump);
  }
}

// The pack's chatter loops while it is close and the run goes, at the volume it asks for.
TEST_F(CharacterSoundsTest, TheChattersLoopPlaysOnlyWhileTheRunGoes) {
  const auto source = audio->Sources().ChaserSound;
  audio->SetChaserChatter(true, 0.3f);
  Frame();
  ASSERT_TRUE(device.IsPlaying(source));
  EXPECT_EQ(device.ClipName(source), "monkeys");
  EXPECT_FLOAT_EQ(device.Gain(source), 0.3f);
  // A pause silences the loop but keeps the request: once the pause ends, the loop returns without
  // another call to SetChaserChatter.
  controller.IsPaused = true;
  Frame();
  EXPECT_FALSE(device.IsPlaying(source));
  controller.IsPaused = false;
  Frame();
  EXPECT_TRUE(device.IsPlaying(source));
  // StopFX drops the request itself, so an unpaused frame afterwards stays silent.
  audio->StopFX(true);
  Frame();
  EXPECT_FALSE(device.IsPlaying(source)) << "stopping the effects silences the pack";
  // On and off again before a frame passes: the later request decides.
  audio->SetChaserChatter(true, 0.3f);
  audio->SetChaserChatter(false, 0.3f);
  Frame();
  EXPECT_FALSE(device.IsPlaying(source));
}

// Through the assembled game: the pack flies in with its clip and chatters once it is close,
// the carry plays on the runner, and the window opens to the launch tune.
class ChaserSoundRunTest : public ::testing::Test {
 protected:
  // The engine is shared by the whole process, so it is reset on both sides of a test to keep
  // state from leaking in or out.
  void SetUp() override { engine::Engine::Shared().Reset(); }
  void TearDown() override { engine::Engine::Shared().Reset(); }
};

TEST_F(ChaserSoundRunTest, ThePackIsHeardFlyingInAndChatteringAndCarriesTheRunnerOff) {
  game::GameOptions options;
  options.seed = 3;
  game::HeadlessDriver driver(options);
  driver.Start();
  game::Autopilot pilot(driver.PilotView(), 1.0f, 3);
  // The hook holds the pilot by reference, so no frame may be stepped once the pilot is gone.
  driver.beforeFrame = [&pilot](int frame) { pilot.Update(frame); };
  driver.PlayOn(400);
  // A set, because it matters only whether a clip was started, not when or how often.
  std::set<std::string> heard;
  for (const engine::AudioStart& start : driver.NullAudio()->Starts()) heard.insert(start.clip);
  EXPECT_TRUE(driver.Chasers()->HasFlownIn());
  EXPECT_TRUE(heard.count("BaboonsFlyIn"));
  // A stumble brings the pack close enough to be heard.
  driver.Player()->Stumble(0.0f, false);
  driver.PlayOn(460);
  EXPECT_TRUE(driver.NullAudio()->IsPlaying(driver.Audio()->Sources().ChaserSound));
  // The call goes to the pack, yet the clip must turn up as the latest one started on the runner's
  // own animation.
  driver.Chasers()->CrossFadeRunner("CarriedOff01", 0.15f);
  ASSERT_NE(driver.Player()->Animation, nullptr);
  EXPECT_EQ(driver.Player()->Animation->Started().back(), "CarriedOff01");
}

TEST_F(ChaserSoundRunTest, TheWindowOpensToTheLaunchTuneAndRunsAsTheActiveCharacter) {
  // Declared before the window so that the folder is removed only after the window has been
  // destroyed.
  ScratchGameFolder folder;
  game::GameOptions options;
  options.seed = 3;
  game::WindowSession window(options, true);
  window.StartOnHub();
  const engine::NullAudioDevice& device = *window.Driver().NullAudio();
  // The launch tune is looked for on the character's source, not on the music source.
  EXPECT_EQ(device.ClipName(window.Driver().Audio()->Sources().CharacterSound), "Music_Launch");
  const std::string name = window.Session().Profile().GetActiveCharacter().displayName;
  window.Driver().PlayFromPreRun();
  std::string lower = name;
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(ClipName(window.Driver().Audio()->Character().jump), lower + "_jump");
  window.Quit();
}

}  // namespace
