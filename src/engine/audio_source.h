#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"

namespace engine {

// Playback facts of a sound (no sound is made here): the clip, volume, pitch, looping and
// whether it plays. A clip of known length stops by itself unless it loops.
class AudioSource : public Component {
 public:
  std::string clip;
  float clipLength = 0.0f;  // seconds; 0 = unknown (plays until stopped)
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Records the one-shot; it does not change the main clip.
  void PlayOneShot(std::string_view oneShotClip, float volumeScale = 1.0f);

  bool isPlaying() const { return playing_ && !paused_; }
  float time() const { return time_; }
  const std::string& lastOneShot() const { return lastOneShot_; }
  float lastOneShotVolume() const { return lastOneShotVolume_; }
  int oneShotCount() const { return oneShotCount_; }

  void Awake() override;
  void Update() override;
  void ReadFields(const Json& fields) override;
  void WriteFields(Json& fields) const override;

 private:
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  std::string lastOneShot_;
  float lastOneShotVolume_ = 0.0f;
  int oneShotCount_ = 0;
};

}  // namespace engine
