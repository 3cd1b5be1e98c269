#include <ostream>
#include <cmath>
#include <limits>
#include <string>

#include "audio/audio_fixture.h"
#include "engine/files.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "run/stored_volume.h"

namespace {

struct VolumeCase {
  std::string stored;  // the value in the settings file, as written there
  float read;
  float storedAfter;  // -1: no value is left in the file
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << "stored " << c.stored; }

class StoredVolumeRead : public ::testing::TestWithParam<VolumeCase> {
 protected:
  ScratchGameFolder folder;
};

// The settings file holds what another build or a hand wrote: what is out of range is
// clamped and written back; a value no float can hold is refused by the settings reader
// (which keeps a copy of the file) and reads as the default.
TEST_P(StoredVolumeRead, ChecksAndHealsTheStoredValue) {
  const std::string prefs = R"({"v":1,"prefs":{"MusicVolume":{"float":)" + GetParam().stored + "}}}";
  ASSERT_TRUE(engine::Files::WriteAtomic(engine::DataFolder::Path() / "prefs.json", prefs));
  engine::PlayerPrefs::ResetForTests();
  engine::NullAudioDevice device;
  AudioManager audio(device);
  EXPECT_FLOAT_EQ(audio.MusicVolume(), GetParam().read);
  engine::PlayerPrefs::ResetForTests();
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("MusicVolume", -1.0f), GetParam().storedAfter);
}

INSTANTIATE_TEST_SUITE_P(Volumes, StoredVolumeRead,
                         ::testing::Values(VolumeCase{"0.25", 0.25f, 0.25f}, VolumeCase{"0", 0.0f, 0.0f},
                                           VolumeCase{"1", 1.0f, 1.0f}, VolumeCase{"1.5", 1.0f, 1.0f},
                                           VolumeCase{"-0.2", 0.0f, 0.0f}, VolumeCase{"1e39", 0.8f, -1.0f},
                                           VolumeCase{"-1e39", 0.8f, -1.0f}));

TEST_F(AudioTest, NoStoredVolumesReadAsTheDefault) {
  EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.8f);
  EXPECT_FLOAT_EQ(audio->SoundVolume(), 0.8f);
}

TEST_F(AudioTest, SettingAVolumeStoresItAtOnceAndHearsIt) {
  audio->SwitchToGameMusic(0.0f);
  Frames(60);
  audio->SetMusicVolume(0.5f);
  audio->SetSoundVolume(2.0f);
  engine::PlayerPrefs::ResetForTests();  // only what reached the file is left
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("MusicVolume", -1.0f), 0.5f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("SoundVolume", -1.0f), 1.0f);
  EXPECT_NEAR(device.Gain(audio->Sources().Music), 0.5f * 0.85f, 1e-6f);
  audio->SetSoundVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(audio->SoundVolume(), 0.8f);
}

TEST_F(AudioTest, EffectsPlayAtTheSoundVolumeTimesTheirScale) {
  audio->SetSoundVolume(0.5f);
  audio->PlayFX(Effects::qix_UI_Menu_play, 0.3f);
  ASSERT_EQ(device.Starts().size(), 1u);
  EXPECT_NEAR(device.Starts().front().gain, 0.15f, 1e-6f);
}

}  // namespace
