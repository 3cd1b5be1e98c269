/*
 * Plays a generated tone through the real OpenAL device and checks both the state the device
 * reports and the sound it produced. The fixture points OpenAL Soft at a file writer, the first
 * test drives sources and one-shots, and the resulting WAV is then measured for loudness. A
 * separate test covers the fallback to the null device. Tests skip themselves where the machine
 * does not fit them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/openal_audio_device.h"
#include "engine/wav_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The OpenAL device for real, on OpenAL Soft's file writer instead of a sound card: what the
// device played ends up in a WAV file the test reads back.
class OpenAlDeviceTest : public ::testing::Test {
 protected:
  // The process id keeps parallel runs apart. ALSOFT_CONF has to be set before a device is opened,
  // or OpenAL Soft would use its normal output.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("ambertrail-openal-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    std::ofstream(folder_ / "alsoft.conf") << "[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = " << (folder_ / "mix.wav").string()
                                           << "\n";
    ::setenv("ALSOFT_CONF", (folder_ / "alsoft.conf").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("ALSOFT_CONF");
    fs::remove_all(folder_);
  }

  // Builds a 440 Hz sine with one sample per frame. The peak of 12000 stays well inside the 16-bit
  // limit of 32767.
  static WavData Tone(float seconds) {
    WavData wav;
    wav.frames = static_cast<std::int64_t>(seconds * wav.sampleRate);
    for (std::int64_t i = 0; i < wav.frames; ++i) {
      wav.samples.push_back(static_cast<std::int16_t>(12000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / wav.sampleRate)));
    }
    return wav;
  }

  fs::path folder_;
};

TEST_F(OpenAlDeviceTest, SourcesPlayLoopStopAndAreHeardInTheMix) {
  {
    // The device lives only in this inner block, so it is destroyed, and the writer closes its
    // file, before the WAV is read below.
    auto device = OpenAlAudioDevice::Open();
    if (!device) GTEST_SKIP() << "OpenAL's file writer did not open here";
    const AudioBufferId tone = device->CreateBuffer("tone", Tone(0.2f));
    ASSERT_NE(tone, kNoAudioBuffer);
    const AudioSourceId loop = device->CreateSource();
    const AudioSourceId effects = device->CreateSource();
    device->SetClip(loop, tone);
    EXPECT_EQ(device->Clip(loop), tone);
    device->SetLooping(loop, true);
    device->SetGain(loop, 0.5f);
    device->SetPitch(loop, 1.2f);
    device->Play(loop);
    EXPECT_TRUE(device->IsPlaying(loop));
    device->Pause(loop);
    EXPECT_FALSE(device->IsPlaying(loop));
    device->Play(loop);
    EXPECT_TRUE(device->IsPlaying(loop));
    // Asks for four more one-shots than there are voices, so the calls must also cope with none
    // being free.
    for (int i = 0; i < OpenAlAudioDevice::kOneShotVoices + 4; ++i) device->PlayOneShot(effects, tone, 0.3f);
    EXPECT_FALSE(device->IsPlaying(effects)) << "one-shots play on voices of their own";
    device->Stop(loop);
    EXPECT_FALSE(device->IsPlaying(loop));
    device->Play(loop);
    // The file writer mixes in real time: a little of the loop reaches the file.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) device->Update(0.01f);
  }
  const auto mix = WavFile::Read(folder_ / "mix.wav");
  ASSERT_TRUE(mix) << "the file writer left no readable file";
  // Root mean square of the whole mix. A sine with peak 12000 at gain 0.5 has about 4243, so 100
  // leaves wide room for silent stretches.
  double sum = 0.0;
  for (std::int16_t s : mix->samples) sum += static_cast<double>(s) * s;
  const double rms = mix->samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(mix->samples.size()));
  EXPECT_GT(rms, 100.0) << "the mix is silent";
}

TEST(OpenAlDevice, WithoutAnyOutputTheWindowPlaysOnTheNullDevice) {
  if (OpenAlAudioDevice::OutputMayExist()) GTEST_SKIP() << "this machine has a sound output";
  const auto device = OpenAlAudioDevice::OpenOrNull();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->Name(), "null");
}

}  // namespace
}  // namespace engine
