/*
 * Imitates an audio device without making sound. Ids are indices into lists that only grow, so an
 * id stays valid once handed out. Play and PlayOneShot log their starts through Record, while
 * Update moves playback time forward and ends clips that do not loop. Calls with an unknown source
 * id do nothing or return a neutral value.
 */
#include "engine/null_audio_device.h"

namespace engine {

AudioBufferId NullAudioDevice::CreateBuffer(std::string_view name, const WavData& wav) {
  buffers_.push_back({std::string(name), wav.Seconds()});
  return static_cast<AudioBufferId>(buffers_.size() - 1);
}

AudioSourceId NullAudioDevice::CreateSource() {
  sources_.emplace_back();
  return static_cast<AudioSourceId>(sources_.size() - 1);
}

NullAudioDevice::Source* NullAudioDevice::Find(AudioSourceId source) {
  return source >= 0 && static_cast<std::size_t>(source) < sources_.size() ? &sources_[source] : nullptr;
}

const NullAudioDevice::Source* NullAudioDevice::Find(AudioSourceId source) const {
  return source >= 0 && static_cast<std::size_t>(source) < sources_.size() ? &sources_[source] : nullptr;
}

void NullAudioDevice::SetClip(AudioSourceId source, AudioBufferId buffer) {
  // Builds a fresh Source that takes over only gain, pitch and loop. Playing, paused and time fall
  // back to their defaults, so changing the clip also stops the source.
  if (Source* s = Find(source)) *s = Source{buffer, s->gain, s->pitch, s->loop};
}

AudioBufferId NullAudioDevice::Clip(AudioSourceId source) const {
  const Source* s = Find(source);
  return s != nullptr ? s->buffer : kNoAudioBuffer;
}

void NullAudioDevice::SetGain(AudioSourceId source, float gain) {
  if (Source* s = Find(source)) s->gain = gain;
}

void NullAudioDevice::SetPitch(AudioSourceId source, float pitch) {
  if (Source* s = Find(source)) s->pitch = pitch;
}

void NullAudioDevice::SetLooping(AudioSourceId source, bool loop) {
  if (Source* s = Find(source)) s->loop = loop;
}

void NullAudioDevice::Play(AudioSourceId source) {
  Source* s = Find(source);
  if (s == nullptr || s->buffer == kNoAudioBuffer) return;
  // Only a source paused in mid-play resumes and keeps its time. Play on one that is already
  // running starts again from 0 and is logged as a new start.
  const bool resumed = s->playing && s->paused;
  if (!resumed) s->time = 0.0f;
  s->playing = true;
  s->paused = false;
  Record(source, s->buffer, s->gain, false, resumed);
}

void NullAudioDevice::Pause(AudioSourceId source) {
  // Pausing a stopped source leaves paused false, so the next Play counts as a new start.
  if (Source* s = Find(source)) s->paused = s->playing;
}

void NullAudioDevice::Stop(AudioSourceId source) {
  if (Source* s = Find(source)) s->playing = s->paused = false;
}

bool NullAudioDevice::IsPlaying(AudioSourceId source) const {
  const Source* s = Find(source);
  return s != nullptr && s->playing && !s->paused;
}

void NullAudioDevice::PlayOneShot(AudioSourceId source, AudioBufferId buffer, float gain) {
  // Both ids are checked here because Record indexes without checking. The source's own state
  // stays untouched, so IsPlaying does not report one-shots.
  if (Find(source) == nullptr || buffer < 0 || static_cast<std::size_t>(buffer) >= buffers_.size()) return;
  Record(source, buffer, gain, true, false);
}

void NullAudioDevice::Update(float unscaledDt) {
  for (Source& s : sources_) {
    if (!s.playing || s.paused || s.loop) continue;
    const float seconds = buffers_[s.buffer].seconds;
    // Pitch scales the speed: a 2 second clip at pitch 2 ends after 1 second of updates.
    s.time += unscaledDt * s.pitch;
    // A clip with no length does not end by itself; it plays until Stop or a clip change.
    if (seconds > 0.0f && s.time >= seconds) s.playing = false;
  }
}

// Needs valid ids. Gain is a parameter because a one-shot brings its own, whereas the pitch always
// comes from the source. A one-shot is logged as not looping even on a looping source.
void NullAudioDevice::Record(AudioSourceId source, AudioBufferId buffer, float gain, bool oneShot, bool resumed) {
  const Source& s = sources_[source];
  starts_.push_back({buffers_[buffer].name, source, gain, s.pitch, s.loop && !oneShot, oneShot, resumed});
}

int NullAudioDevice::StartsOf(std::string_view clip) const {
  int n = 0;
  for (const AudioStart& start : starts_) n += start.clip == clip && !start.resumed ? 1 : 0;
  return n;
}

float NullAudioDevice::Gain(AudioSourceId source) const {
  const Source* s = Find(source);
  return s != nullptr ? s->gain : 0.0f;
}

float NullAudioDevice::Pitch(AudioSourceId source) const {
  const Source* s = Find(source);
  return s != nullptr ? s->pitch : 0.0f;
}

bool NullAudioDevice::IsLooping(AudioSourceId source) const {
  const Source* s = Find(source);
  return s != nullptr && s->loop;
}

std::string NullAudioDevice::ClipName(AudioSourceId source) const {
  const Source* s = Find(source);
  return s != nullptr && s->buffer != kNoAudioBuffer ? buffers_[s->buffer].name : std::string();
}

}  // namespace engine
