/*
 * Plays the game's sound through OpenAL, or hands back a silent device when no output opens. Clips
 * play on sources the caller creates, while one-shots borrow a voice from a fixed set and record
 * the source that started them, so pausing or stopping that source reaches them too. Buffer and
 * source ids are indexes into lists that only grow until the destructor runs, so an id stays valid
 * for the device's life. Update has to run regularly, because it ends the tie between a finished
 * voice and its source.
 */
#include "engine/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log.h"
#include "engine/null_audio_device.h"
#include "engine/text_format.h"

namespace engine {

// A failure at any step releases what was opened before it, context first and then device, and
// returns null. The constructor makes OpenAL calls that act on the current context, so it may run
// only after alcMakeContextCurrent has succeeded.
std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(device, context));
}

bool OpenAlAudioDevice::OutputMayExist() {
  auto set = [](const char* name) {
    // A variable that is set but empty counts as unset.
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  if (set("ALSOFT_CONF") || set("ALSOFT_DRIVERS") || set("PULSE_SERVER")) return true;
  // The error_code overload of exists reports a failed lookup as false instead of throwing, so an
  // unreadable path just counts as no output.
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // With XDG_RUNTIME_DIR=/run/user/1000 this looks for /run/user/1000/pulse/native, the sound
  // server's socket.
  return runtime != nullptr && std::filesystem::exists(std::filesystem::path(runtime) / "pulse" / "native", ec);
}

std::unique_ptr<AudioDevice> OpenAlAudioDevice::OpenOrNull() {
  if (auto device = OutputMayExist() ? Open() : nullptr) {
    const ALCchar* name = alcGetString(device->device_, ALC_DEVICE_SPECIFIER);
    LogSink::Write(LogLevel::Log, Format("sound plays on \"{0}\"", name != nullptr ? name : "?"));
    return device;
  }
  LogSink::Write(LogLevel::Warning, "no sound device opened: the game plays silent");
  return std::make_unique<NullAudioDevice>();
}

OpenAlAudioDevice::OpenAlAudioDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
  // Listener gain scales the whole mix: a source at gain 1.0 is heard at 0.5.
  alListenerf(AL_GAIN, kListenerGain);
  voices_.resize(kOneShotVoices);
  for (Voice& voice : voices_) alGenSources(1, &voice.name);
}

// Order matters here. OpenAL refuses to delete a buffer still attached to a source, so voices and
// sources go before buffers, and the context is made non-current before it is destroyed.
OpenAlAudioDevice::~OpenAlAudioDevice() {
  for (Voice& voice : voices_) {
    alSourceStop(voice.name);
    alDeleteSources(1, &voice.name);
  }
  for (Source& source : sources_) {
    alSourceStop(source.name);
    alDeleteSources(1, &source.name);
  }
  if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

AudioBufferId OpenAlAudioDevice::CreateBuffer(std::string_view name, const WavData& wav) {
  if (wav.samples.empty()) return kNoAudioBuffer;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const ALenum format = wav.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // The length is in bytes, so 1000 samples are passed as 2000. OpenAL copies the data, so the
  // WavData need not outlive this call.
  alBufferData(buffer, format, wav.samples.data(), static_cast<ALsizei>(wav.samples.size() * sizeof(std::int16_t)),
               wav.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    LogSink::Write(LogLevel::Warning, Format("sound \"{0}\" refused by OpenAL", name));
    return kNoAudioBuffer;
  }
  buffers_.push_back(buffer);
  // The id is the position in the list: the first buffer gets 0, the next 1.
  return static_cast<AudioBufferId>(buffers_.size() - 1);
}

AudioSourceId OpenAlAudioDevice::CreateSource() {
  Source source;
  alGenSources(1, &source.name);
  sources_.push_back(source);
  return static_cast<AudioSourceId>(sources_.size() - 1);
}

// Null for a negative or out-of-range id, which callers treat as nothing to do. The pointer is
// good only until the next CreateSource, which may move the list.
const OpenAlAudioDevice::Source* OpenAlAudioDevice::Find(AudioSourceId source) const {
  return source >= 0 && static_cast<std::size_t>(source) < sources_.size() ? &sources_[source] : nullptr;
}

void OpenAlAudioDevice::SetClip(AudioSourceId source, AudioBufferId buffer) {
  if (Find(source) == nullptr) return;
  Source& s = sources_[source];
  // OpenAL rejects a buffer change on a playing or paused source, so it is stopped first. An
  // unknown buffer id detaches the clip, and Play then does nothing.
  alSourceStop(s.name);
  const bool known = buffer >= 0 && static_cast<std::size_t>(buffer) < buffers_.size();
  s.buffer = known ? buffer : kNoAudioBuffer;
  alSourcei(s.name, AL_BUFFER, known ? static_cast<ALint>(buffers_[buffer]) : 0);
}

AudioBufferId OpenAlAudioDevice::Clip(AudioSourceId source) const {
  const Source* s = Find(source);
  return s != nullptr ? s->buffer : kNoAudioBuffer;
}

void OpenAlAudioDevice::SetGain(AudioSourceId source, float gain) {
  if (const Source* s = Find(source)) alSourcef(s->name, AL_GAIN, gain);
}

void OpenAlAudioDevice::SetPitch(AudioSourceId source, float pitch) {
  if (Find(source) == nullptr) return;
  // Kept beside the OpenAL value because PlayOneShot copies it to the voice. One-shots already
  // sounding keep the pitch they started with.
  sources_[source].pitch = pitch;
  alSourcef(sources_[source].name, AL_PITCH, pitch);
}

void OpenAlAudioDevice::SetLooping(AudioSourceId source, bool loop) {
  if (const Source* s = Find(source)) alSourcei(s->name, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioDevice::Play(AudioSourceId source) {
  const Source* s = Find(source);
  if (s == nullptr || s->buffer == kNoAudioBuffer) return;
  alSourcePlay(s->name);
  ForVoicesOf(source, [](ALuint voice) {
    ALint state = 0;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    // Only paused voices are resumed; alSourcePlay would start a playing or finished one again
    // from the beginning.
    if (state == AL_PAUSED) alSourcePlay(voice);
  });
}

void OpenAlAudioDevice::Pause(AudioSourceId source) {
  if (const Source* s = Find(source)) alSourcePause(s->name);
  ForVoicesOf(source, [](ALuint voice) { alSourcePause(voice); });
}

void OpenAlAudioDevice::Stop(AudioSourceId source) {
  if (const Source* s = Find(source)) alSourceStop(s->name);
  ForVoicesOf(source, [](ALuint voice) { alSourceStop(voice); });
}

// Reports the source's own clip only; its one-shots do not count.
bool OpenAlAudioDevice::IsPlaying(AudioSourceId source) const {
  const Source* s = Find(source);
  if (s == nullptr) return false;
  ALint state = 0;
  alGetSourcei(s->name, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

template <typename Action>
void OpenAlAudioDevice::ForVoicesOf(AudioSourceId source, Action action) {
  for (Voice& voice : voices_) {
    if (voice.owner == source) action(voice.name);
  }
}

// Takes the first voice that is neither playing nor paused; a paused one is still waiting to
// resume. If all are busy, the lowest start number loses: among 18, 3 and 4, voice 3 is stopped,
// which also lets its buffer be replaced.
OpenAlAudioDevice::Voice& OpenAlAudioDevice::FreeVoice() {
  Voice* oldest = &voices_.front();
  for (Voice& voice : voices_) {
    ALint state = 0;
    alGetSourcei(voice.name, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) return voice;
    if (voice.started < oldest->started) oldest = &voice;
  }
  alSourceStop(oldest->name);
  return *oldest;
}

void OpenAlAudioDevice::PlayOneShot(AudioSourceId source, AudioBufferId buffer, float gain) {
  const Source* s = Find(source);
  if (s == nullptr || buffer < 0 || static_cast<std::size_t>(buffer) >= buffers_.size()) return;
  Voice& voice = FreeVoice();
  voice.owner = source;
  voice.started = ++startCounter_;
  alSourcei(voice.name, AL_BUFFER, static_cast<ALint>(buffers_[buffer]));
  alSourcei(voice.name, AL_LOOPING, AL_FALSE);
  // The gain is the caller's alone, not multiplied by the source's own gain, while the pitch is
  // taken from the source.
  alSourcef(voice.name, AL_GAIN, gain);
  alSourcef(voice.name, AL_PITCH, s->pitch);
  alSourcePlay(voice.name);
}

void OpenAlAudioDevice::Update(float) {
  for (Voice& voice : voices_) {
    ALint state = 0;
    alGetSourcei(voice.name, AL_SOURCE_STATE, &state);
    // Without this, a finished voice would still answer to the source that last used it.
    if (state == AL_STOPPED) voice.owner = -1;
  }
}

}  // namespace engine
