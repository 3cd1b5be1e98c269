#pragma once

#include <string_view>

// Sound as the run asks for it; without an audio manager nothing plays.
class RunAudio {
 public:
  virtual ~RunAudio() = default;
  virtual void PlayFX(int effect, float volume, float pitch) {}
  virtual void StopAllFX(bool keepLoops) {}
  virtual void PlayClip(std::string_view clip, float volume, float pitch) {}
  virtual void FadeMusicMultiplier(float seconds, float to) {}
  virtual void SwitchToGameMusic(float seconds) {}
  virtual bool IsGameMusicPlaying() const { return false; }
  // A coin collected: its sound rises in pitch while coins follow each other closely.
  virtual void PlayCoin(bool up) {}
  virtual void PlayCrystalSound() {}
  virtual void StartStumbleProof() {}
  virtual void StopStumbleProof() {}
  virtual void StartBalloonMotor() {}
  virtual void StopBalloonMotor() {}
  virtual void UpdateBalloonMotorPitch(float pitch) {}
  // The chasers: their fly-in, their chatter while close, and what their sound may do.
  virtual void PlayBaboonsFlyIn() {}
  virtual void SetChaserChatter(bool playing, float volume) {}
  virtual float EffectsVolume() const { return 0.0f; }
  virtual bool IsAudioDisabled() const { return true; }

  // The game music comes back after a pause or at a run start: louder again when it plays,
  // switched in when it does not.
  void ResumeGameMusic(float seconds) {
    if (IsGameMusicPlaying()) {
      FadeMusicMultiplier(seconds, 1.0f);
    } else {
      SwitchToGameMusic(seconds);
    }
  }
};
