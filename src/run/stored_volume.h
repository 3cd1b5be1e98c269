#pragma once

#include <string_view>

// The music and sound volumes the player set, kept in the stored float settings "MusicVolume"
// and "SoundVolume" (the settings screen writes the same keys). A stored value outside
// [0, 1] is clamped into it and one that is not a number reads as the default; either way
// the checked value is written back, so the file heals.
class StoredVolume {
 public:
  static constexpr std::string_view kMusicKey = "MusicVolume";
  static constexpr std::string_view kSoundKey = "SoundVolume";
  static constexpr float kDefault = 0.8f;

  static float Checked(float volume);
  static float Read(std::string_view key);
  // Stored at once: written to the settings file, not only kept in memory.
  static float Write(std::string_view key, float volume);
};
