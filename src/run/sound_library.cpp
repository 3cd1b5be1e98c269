/*
 * Loads named sounds into the audio device on demand and caches the outcome, failures included.
 * Load may read resources, while Find only consults the cache. An entry whose buffer is
 * kNoAudioBuffer counts as missing.
 */
#include "run/sound_library.h"

#include <optional>

#include "engine/resources.h"
#include "engine/wav_file.h"

bool SoundLibrary::ReadInto(AudioClip& clip) const {
  const engine::Resources& resources = engine::Resources::Shared();
  const std::string resource = std::string(kFolder) + clip.name + ".wav";
  std::optional<engine::WavData> wav;
  // A built-in file is read as a file (a device without samples reads its header only).
  if (const auto path = resources.Find(resource)) {
    wav = engine::WavFile::Read(*path, device_.NeedsSamples());
  } else if (const auto bytes = resources.LoadText(resource)) {
    wav = engine::WavFile::Parse(*bytes, device_.NeedsSamples());
  }
  if (!wav) return false;
  // A refused buffer still leaves the length filled in, so the buffer alone decides whether the
  // clip is usable.
  clip.buffer = device_.CreateBuffer(clip.name, *wav);
  clip.seconds = wav->Seconds();
  return clip.buffer != engine::kNoAudioBuffer;
}

const AudioClip* SoundLibrary::Load(std::string_view name) {
  const std::uint64_t generation = engine::Resources::Shared().MountGeneration();
  auto known = clips_.find(name);
  if (known == clips_.end()) {
    known = clips_.emplace(std::string(name), Entry{AudioClip{std::string(name)}, generation}).first;
  } else if (known->second.clip.buffer != engine::kNoAudioBuffer) {
    // Map nodes do not move, so returned pointers survive later insertions.
    return &known->second.clip;
  } else if (known->second.missingSince == generation) {
    return nullptr;
  }
  Entry& entry = known->second;
  // Stamped before the read, so a failure at generation 3 returns null without another read until
  // the generation differs.
  entry.missingSince = generation;
  return ReadInto(entry.clip) ? &entry.clip : nullptr;
}

const AudioClip* SoundLibrary::Find(std::string_view name) const {
  const auto known = clips_.find(name);
  return known != clips_.end() && known->second.clip.buffer != engine::kNoAudioBuffer ? &known->second.clip : nullptr;
}
