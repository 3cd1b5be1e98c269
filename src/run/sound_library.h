#pragma once

#include <cstdint>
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
// once each. They are read through the resources: the built-in files first, then the mounted
// bundles, where each downloaded world brings its own music and footsteps. A missing or
// unreadable resource is remembered as missing until the mounted bundles change, so a world
// mounted later is heard once it is asked for again.
class SoundLibrary {
 public:
  static constexpr std::string_view kFolder = "Qix/KXQixSound/";

  explicit SoundLibrary(engine::AudioDevice& device) : device_(device) {}

  // The clip, loaded on the first ask; nothing when the resource is missing.
  const AudioClip* Load(std::string_view name);
  // Only what was loaded before: no file is touched (the frame's lookups).
  const AudioClip* Find(std::string_view name) const;

 private:
  struct Entry {
    AudioClip clip;
    // The resources' mount generation when the clip was found missing.
    std::uint64_t missingSince = 0;
  };
  bool ReadInto(AudioClip& clip) const;

  engine::AudioDevice& device_;
  std::map<std::string, Entry, std::less<>> clips_;
};
