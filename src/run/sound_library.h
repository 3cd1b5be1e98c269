#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/audio_device.h"

// A clip the device holds, by the name of its sound resource.
struct AudioClip {
  std::string name;
  engine::AudioBufferId buffer = engine::kNoAudioBuffer;
  float seconds = 0.0f;
};

// The game's sound resources, "Qix/KXQixSound/<name>" (WAV files), loaded into the device
// once each. A missing or unreadable resource is remembered as missing: the clip is none.
class SoundLibrary {
 public:
  static constexpr std::string_view kFolder = "Qix/KXQixSound/";

  explicit SoundLibrary(engine::AudioDevice& device) : device_(device) {}

  // The clip, loaded on the first ask; nothing when the resource is missing.
  const AudioClip* Load(std::string_view name);
  // Only what was loaded before: no file is touched (the frame's lookups).
  const AudioClip* Find(std::string_view name) const;

 private:
  engine::AudioDevice& device_;
  std::map<std::string, AudioClip, std::less<>> clips_;
};
