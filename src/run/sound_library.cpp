#include "run/sound_library.h"

#include "engine/resources.h"
#include "engine/wav_file.h"

const AudioClip* SoundLibrary::Load(std::string_view name) {
  if (auto known = clips_.find(name); known != clips_.end()) {
    return known->second.buffer != engine::kNoAudioBuffer ? &known->second : nullptr;
  }
  AudioClip clip{std::string(name)};
  const std::string resource = std::string(kFolder) + std::string(name) + ".wav";
  if (const auto path = engine::Resources::Shared().Find(resource)) {
    if (const auto wav = engine::WavFile::Read(*path, device_.NeedsSamples())) {
      clip.buffer = device_.CreateBuffer(name, *wav);
      clip.seconds = wav->Seconds();
    }
  }
  const auto& stored = clips_.emplace(std::string(name), std::move(clip)).first->second;
  return stored.buffer != engine::kNoAudioBuffer ? &stored : nullptr;
}

const AudioClip* SoundLibrary::Find(std::string_view name) const {
  const auto known = clips_.find(name);
  return known != clips_.end() && known->second.buffer != engine::kNoAudioBuffer ? &known->second : nullptr;
}
