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
};
