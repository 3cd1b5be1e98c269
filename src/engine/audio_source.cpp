/*
 * Tracks playback as two flags and a position. Play and Stop reset the position, pausing keeps it,
 * and the frame update moves it on until the clip ends or wraps.
 */
#include "engine/audio_source.h"

#include "engine/json_fields.h"
#include "engine/time.h"

namespace engine {

void AudioSource::Play() {
  playing_ = true;
  paused_ = false;
  time_ = 0.0f;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
}

// Pausing a stopped source leaves it unpaused.
void AudioSource::Pause() { paused_ = playing_; }
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::string_view oneShotClip, float volumeScale) {
  lastOneShot_ = std::string(oneShotClip);
  // The volume is taken now: a scale of 0.5 at volume 0.8 records 0.4, whatever the volume becomes
  // later.
  lastOneShotVolume_ = volumeScale * volume;
  ++oneShotCount_;
}

void AudioSource::Awake() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::Update() {
  if (!isPlaying()) return;
  time_ += Time::Current().unscaledDeltaTime() * pitch;
  if (clipLength <= 0.0f || time_ < clipLength) return;
  // Subtracting instead of resetting keeps the overshoot: 5.5 in a 2 second clip becomes 1.5.
  if (loop) {
    while (time_ >= clipLength) time_ -= clipLength;
  } else {
    Stop();
  }
}

// Each current value is passed along as the fallback for its field.
void AudioSource::ReadFields(const Json& fields) {
  clip = JsonFields::String(fields, "clip", clip);
  clipLength = JsonFields::Float(fields, "clipLength", clipLength);
  volume = JsonFields::Float(fields, "volume", volume);
  pitch = JsonFields::Float(fields, "pitch", pitch);
  loop = JsonFields::Bool(fields, "loop", loop);
  playOnAwake = JsonFields::Bool(fields, "playOnAwake", playOnAwake);
  mute = JsonFields::Bool(fields, "mute", mute);
}

void AudioSource::WriteFields(Json& fields) const {
  fields["clip"] = clip;
  fields["clipLength"] = JsonFields::Number(clipLength);
  fields["volume"] = JsonFields::Number(volume);
  fields["pitch"] = JsonFields::Number(pitch);
  fields["loop"] = loop;
  fields["playOnAwake"] = playOnAwake;
  fields["mute"] = mute;
}

}  // namespace engine
