/*
 * Checks how music fades, switches, pauses and resumes, and how several sounds share one loop
 * source. Two factors act on the music: a multiplier that the game sets, such as 0.4 during a
 * pause, and an internal one that a switch takes down and up again. Many tests first bring the
 * game music to full through the fixture, which then clears the recorded starts, so that later
 * entries come from the steps under test.
 */
#include "audio/audio_fixture.h"

namespace {

class MusicTest : public AudioTest {
 protected:
  // The game music of set 1 playing, faded fully in.
  void GameMusicPlaying() {
    audio->SwitchToGameMusic(0.5f);
    Frames(60);
    ASSERT_TRUE(audio->IsGameMusicPlaying());
    ASSERT_FLOAT_EQ(audio->internal_music_multiplier, 1.0f);
    device.ClearStarts();
  }
};

TEST_F(MusicTest, SwitchingToThePlayingMusicRestartsNothing) {
  GameMusicPlaying();
  audio->SwitchToGameMusic(0.5f);
  Frames(60);
  EXPECT_TRUE(device.Starts().empty());
  EXPECT_FLOAT_EQ(audio->internal_music_multiplier, 1.0f);
}

TEST_F(MusicTest, SwitchingBackWhileASwitchIsPendingCallsTheOtherMusicOff) {
  GameMusicPlaying();
  audio->SwitchMusic(audio->TunnelMusic, 0.5f);
  Frames(10);
  // Makes sure the fade-out is really under way; otherwise the way back would not be tried against
  // a pending switch.
  ASSERT_LT(audio->internal_music_multiplier, 1.0f);
  audio->SwitchToGameMusic(0.5f);
  Frames(120);
  // The tunnel music must not start even briefly during the 120 frames.
  EXPECT_EQ(device.StartsOf("Music_Tunnel"), 0);
  EXPECT_EQ(MusicClip(), "Music_fernholt");
  EXPECT_FLOAT_EQ(audio->internal_music_multiplier, 1.0f);
}

TEST_F(MusicTest, ASwitchFadesOutThenTheNewMusicFadesIn) {
  GameMusicPlaying();
  audio->SwitchMusic(audio->TunnelMusic, 0.5f);
  // At 60 frames a second, 15 frames are half of the 0.5 s fade-out. After 35 the new clip is on
  // the source but still rising, and after 75 it is at full.
  Frames(15);
  EXPECT_EQ(MusicClip(), "Music_fernholt") << "the old music is still fading out";
  Frames(20);
  EXPECT_EQ(MusicClip(), "Music_Tunnel");
  EXPECT_LT(audio->internal_music_multiplier, 1.0f);
  Frames(40);
  EXPECT_FLOAT_EQ(audio->internal_music_multiplier, 1.0f);
}

TEST_F(MusicTest, SilentMusicSwitchesAtOnce) {
  // With nothing playing there is nothing to fade out, so the menu music must be on before a
  // single frame passes.
  audio->SwitchToMainMenuMusic(0.5f);
  EXPECT_TRUE(audio->IsMenuMusicPlaying());
}

// The pause screen sets the time scale to 0: the game's step is 0, only real time goes on.
TEST_F(MusicTest, FadesRunWhileTheGameIsPaused) {
  GameMusicPlaying();
  // The duration comes first, then the target: 12 frames at 60 a second are 0.2 s, enough for a
  // fade of 0.15 s.
  audio->FadeMusicMultiplier(0.15f, 0.4f);
  Frames(12, 0.0f);
  EXPECT_FLOAT_EQ(audio->musicMultiplier, 0.4f);
  EXPECT_NEAR(device.Gain(audio->Sources().Music), 0.8f * 0.4f, 1e-6f);
  audio->SwitchMusic(audio->BalloonMusic, 0.5f);
  Frames(90, 0.0f);
  EXPECT_EQ(MusicClip(), "Music_Balloon");
  EXPECT_FLOAT_EQ(audio->internal_music_multiplier, 1.0f);
}

TEST_F(MusicTest, AMultiplierOfZeroPausesAndAboveZeroResumes) {
  GameMusicPlaying();
  audio->FadeMusicMultiplier(0.1f, 0.0f);
  Frames(10);
  EXPECT_FALSE(audio->IsMusicPlaying());
  audio->FadeMusicMultiplier(0.1f, 1.0f);
  Frames(10);
  EXPECT_TRUE(audio->IsMusicPlaying());
  ASSERT_FALSE(device.Starts().empty());
  // The flag tells a resumed clip from one started afresh.
  EXPECT_TRUE(device.Starts().back().resumed) << "the music goes on where it was";
}

TEST_F(MusicTest, TheRunComesBackToItsMusicAfterAPause) {
  GameMusicPlaying();
  audio->FadeMusicMultiplier(0.15f, 0.4f);
  Frames(20);
  // Brings the multiplier from 0.4 back to 1. The music was only lowered, never stopped, so no
  // start may be recorded.
  audio->ResumeGameMusic(0.5f);
  Frames(40);
  EXPECT_FLOAT_EQ(audio->musicMultiplier, 1.0f);
  EXPECT_TRUE(device.Starts().empty());
}

TEST_F(MusicTest, TheGameMusicIsTheCurrentSets) {
  track.set = 4;
  audio->SwitchToGameMusic(0.5f);
  EXPECT_EQ(MusicClip(), "Music_corvale");
}

// ---------------------------------------------------------------- the shared loop

TEST_F(AudioTest, ALoopFadesInAndOutOverASecond) {
  audio->PlayMagnet();
  const auto loop = audio->Sources().StumbleProof;
  EXPECT_EQ(device.ClipName(loop), "qix_MagicMagnet_01");
  Frames(30);
  // Half a second into the fade the gain is about 0.4. The tolerance covers one frame's change,
  // 0.8 / 60 or about 0.013, and the 31 frames that follow pass the full second by one.
  EXPECT_NEAR(device.Gain(loop), 0.8f * 0.5f, 0.02f);
  Frames(31);
  EXPECT_FLOAT_EQ(device.Gain(loop), 0.8f);
  audio->StopMagnet();
  Frames(30);
  // The source keeps playing through the fade-out and stops only when it is over.
  EXPECT_TRUE(device.IsPlaying(loop));
  Frames(31);
  EXPECT_FALSE(device.IsPlaying(loop));
}

TEST_F(AudioTest, AnotherLoopsStopLeavesTheSourceAlone) {
  audio->PlayPoof();
  audio->StopStumbleProof();
  // Two seconds at 60 frames a second: had the stop been accepted, a one-second fade-out would be
  // over by now.
  Frames(120);
  EXPECT_TRUE(device.IsPlaying(audio->Sources().StumbleProof));
  EXPECT_EQ(device.ClipName(audio->Sources().StumbleProof), "qix_Poof_loop");
}

TEST_F(AudioTest, TheBalloonMotorTakesItsPitchOnlyWhileItRuns) {
  audio->StartBalloonMotor();
  audio->UpdateBalloonMotorPitch(1.3f);
  EXPECT_FLOAT_EQ(device.Pitch(audio->Sources().StumbleProof), 1.3f);
  // The magnet takes over the source and returns its pitch to 1, so the motor's 0.7 must have no
  // effect.
  audio->PlayMagnet();
  audio->UpdateBalloonMotorPitch(0.7f);
  EXPECT_FLOAT_EQ(device.Pitch(audio->Sources().StumbleProof), 1.0f);
}

}  // namespace
