#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// A clip's sound as the WAV files hold it: signed 16-bit samples, channels interleaved.
// `frames` is known even when the samples were not read (a header-only read).
struct WavData {
  int sampleRate = 22050;
  int channels = 1;
  std::int64_t frames = 0;
  std::vector<std::int16_t> samples;

  float Seconds() const { return sampleRate > 0 ? static_cast<float>(frames) / static_cast<float>(sampleRate) : 0.0f; }
};

// Reads and writes the one WAV shape the game's sounds use: PCM, 16 bits, mono or stereo
// (also read in the extensible form, as OpenAL's file writer leaves it).
// Reading checks every field and logs what it refused; a broken file is a missing clip.
class WavFile {
 public:
  static std::optional<WavData> Read(const std::filesystem::path& path, bool withSamples = true);
  static std::optional<WavData> Parse(std::string_view bytes, bool withSamples = true);
  static std::string Encode(const WavData& wav);
  static bool Write(const std::filesystem::path& path, const WavData& wav);
};

}  // namespace engine
