#pragma once

#include <string_view>

#include "engine/wav_file.h"

namespace engine {

using AudioBufferId = int;
using AudioSourceId = int;
inline constexpr AudioBufferId kNoAudioBuffer = -1;

// Where the game's sounds are played: clips held as buffers, and sources that play them
// with their own gain, pitch and looping. One-shots overlap: each takes a voice of its own,
// at the gain given and at its source's pitch, and a source's stop or pause reaches them.
// The window plays through OpenAL; headless runs and tests through the null device.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual std::string_view Name() const = 0;
  // The null device only needs a clip's length, so the samples need not be read.
  virtual bool NeedsSamples() const = 0;
  // `kNoAudioBuffer` when the device refused the clip.
  virtual AudioBufferId CreateBuffer(std::string_view name, const WavData& wav) = 0;
  virtual AudioSourceId CreateSource() = 0;

  // A source's clip (`kNoAudioBuffer` for none); a playing source stops first.
  virtual void SetClip(AudioSourceId source, AudioBufferId buffer) = 0;
  virtual AudioBufferId Clip(AudioSourceId source) const = 0;
  virtual void SetGain(AudioSourceId source, float gain) = 0;
  virtual void SetPitch(AudioSourceId source, float pitch) = 0;
  virtual void SetLooping(AudioSourceId source, bool loop) = 0;
  // From the start, or on from where a pause held it.
  virtual void Play(AudioSourceId source) = 0;
  virtual void Pause(AudioSourceId source) = 0;
  virtual void Stop(AudioSourceId source) = 0;
  virtual bool IsPlaying(AudioSourceId source) const = 0;
  virtual void PlayOneShot(AudioSourceId source, AudioBufferId buffer, float gain) = 0;

  // Once a frame, on real time: finished one-shots give their voices back.
  virtual void Update(float unscaledDt) = 0;
};

}  // namespace engine
