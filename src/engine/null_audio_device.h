#pragma once

#include <string>
#include <vector>

#include "engine/audio_device.h"

namespace engine {

// What a null device was asked to start.
struct AudioStart {
  std::string clip;
  AudioSourceId source = -1;
  float gain = 0.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;
  // A paused source going on, not a new start.
  bool resumed = false;
};

// Plays nothing and remembers everything: the starts in order and each source's state.
// A clip of known length stops by itself, after its length at its pitch, unless it loops.
class NullAudioDevice : public AudioDevice {
 public:
  std::string_view Name() const override { return "null"; }
  bool NeedsSamples() const override { return false; }
  AudioBufferId CreateBuffer(std::string_view name, const WavData& wav) override;
  AudioSourceId CreateSource() override;
  void SetClip(AudioSourceId source, AudioBufferId buffer) override;
  AudioBufferId Clip(AudioSourceId source) const override;
  void SetGain(AudioSourceId source, float gain) override;
  void SetPitch(AudioSourceId source, float pitch) override;
  void SetLooping(AudioSourceId source, bool loop) override;
  void Play(AudioSourceId source) override;
  void Pause(AudioSourceId source) override;
  void Stop(AudioSourceId source) override;
  bool IsPlaying(AudioSourceId source) const override;
  void PlayOneShot(AudioSourceId source, AudioBufferId buffer, float gain) override;
  void Update(float unscaledDt) override;

  const std::vector<AudioStart>& Starts() const { return starts_; }
  void ClearStarts() { starts_.clear(); }
  // New starts (not resumes) of the clip on any source.
  int StartsOf(std::string_view clip) const;
  float Gain(AudioSourceId source) const;
  float Pitch(AudioSourceId source) const;
  bool IsLooping(AudioSourceId source) const;
  // The name the clip on the source was created with; empty for none.
  std::string ClipName(AudioSourceId source) const;

 private:
  struct Buffer {
    std::string name;
    float seconds = 0.0f;
  };
  struct Source {
    AudioBufferId buffer = kNoAudioBuffer;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playing = false;
    bool paused = false;
    float time = 0.0f;
  };
  Source* Find(AudioSourceId source);
  const Source* Find(AudioSourceId source) const;
  void Record(AudioSourceId source, AudioBufferId buffer, float gain, bool oneShot, bool resumed);

  std::vector<Buffer> buffers_;
  std::vector<Source> sources_;
  std::vector<AudioStart> starts_;
};

}  // namespace engine
