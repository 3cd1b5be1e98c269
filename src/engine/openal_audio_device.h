#pragma once

#include <memory>
#include <vector>

#include "engine/audio_device.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

// The window's sound: OpenAL Soft on the system's default output. Sources are OpenAL
// sources; one-shots play on a small pool of voices of their own, so overlapping effects
// do not cut each other off. When every voice is busy the oldest one-shot gives way.
class OpenAlAudioDevice : public AudioDevice {
 public:
  static constexpr int kOneShotVoices = 16;
  // Headroom for the mix: music, a loop, footsteps and effects at full volume together
  // would clip.
  static constexpr float kListenerGain = 0.5f;

  // The default output device, or nothing when none opens (no sound card, no server).
  static std::unique_ptr<OpenAlAudioDevice> Open();
  // The window's device: OpenAL, or the null device with one warning when none opens.
  static std::unique_ptr<AudioDevice> OpenOrNull();
  // Whether an output may be there at all: a sound card, a sound server, or an OpenAL
  // configuration naming its own (the "wave" file writer). Without one, opening is not
  // tried: the sound libraries' failed probe only fills the terminal with their errors.
  static bool OutputMayExist();

  ~OpenAlAudioDevice() override;
  OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
  OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

  std::string_view Name() const override { return "OpenAL"; }
  bool NeedsSamples() const override { return true; }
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

 private:
  OpenAlAudioDevice(ALCdevice_struct* device, ALCcontext_struct* context);
  struct Source {
    unsigned name = 0;
    AudioBufferId buffer = kNoAudioBuffer;
    float pitch = 1.0f;
  };
  struct Voice {
    unsigned name = 0;
    AudioSourceId owner = -1;
    long started = 0;  // start order, to find the oldest
  };
  const Source* Find(AudioSourceId source) const;
  Voice& FreeVoice();
  // Stops or pauses the one-shots a source started.
  template <typename Action>
  void ForVoicesOf(AudioSourceId source, Action action);

  ALCdevice_struct* device_ = nullptr;
  ALCcontext_struct* context_ = nullptr;
  std::vector<unsigned> buffers_;
  std::vector<Source> sources_;
  std::vector<Voice> voices_;
  long startCounter_ = 0;
};

}  // namespace engine
