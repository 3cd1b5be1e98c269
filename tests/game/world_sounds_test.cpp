#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding_fixture.h"
#include "engine/asset_bundle.h"
#include "engine/asset_bundle_writer.h"
#include "engine/null_audio_device.h"
#include "engine/resources.h"
#include "game/autopilot.h"
#include "run/audio_manager.h"
#include "run/environment_set_switcher.h"
#include "run/game_player.h"
#include "run/runner_effects.h"
#include "support/downloaded_worlds.h"
#include "support/log_capture.h"
#include "track/environment_set_manager.h"

namespace {

constexpr std::string_view kSounds = "Qix/KXQixSound/";

// The downloaded worlds bring their own music and footsteps in their bundles: a run in one
// (started there, or reached through the tunnel) is heard with them, and a world whose bundle
// lacks them plays silent for them.
class WorldSoundsTest : public BindingTest {
 protected:
  void TearDown() override {
    if (driver_) driver_->AttachSession(nullptr);
    driver_.reset();
    if (session_) session_->Quit();
  }

  // A session on the data folder, the run starting in `startSet`, played by a perfect pilot.
  void Start(int startSet, std::uint32_t seed = 5) {
    session_ = std::make_unique<game::GameSession>();
    session_->StartUp();
    Player().savedEnvSet = startSet;
    Player().majorVersion = 0;
    Player().minorVersion = 1;
    driver_ = std::make_unique<game::HeadlessDriver>(Options(seed, game::kHeadlessRunFrameCap));
    driver_->AttachSession(session_.get());
    driver_->Start();
    pilot_ = std::make_unique<game::Autopilot>(driver_->PilotView(), 1.0f, seed);
    driver_->beforeFrame = [this](int frame) { pilot_->Update(frame); };
  }
  // Steps while the runner lives, at most `frames`, until `done`.
  template <typename Done>
  bool StepUntil(Done done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      if (driver_->Player()->IsDead) return false;
      driver_->StepFrame();
    }
    return done();
  }
  int StartsWithPrefix(std::string_view prefix) const {
    int count = 0;
    for (const engine::AudioStart& start : driver_->NullAudio()->Starts())
      count += start.clip.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
  }
  int SetInForce() const { return EnvironmentSetManager::SharedInstance().CurrentEnvironmentSetId(); }

  // The stored bundle of `base` rewritten without its sounds, as a damaged or older download.
  void StripSounds(const std::string& base) {
    const std::string stored = base + "_android_" + downloaded_worlds::Undotted(AMBERTRAIL_VERSION) + "_1.assetbundle";
    const auto bundle = engine::AssetBundle::OpenFile(folder_ / stored);
    ASSERT_NE(bundle, nullptr);
    engine::AssetBundleWriter::Entries entries;
    for (const std::string& name : bundle->EntryNames()) {
      if (name.rfind(kSounds, 0) == 0) continue;
      std::string bytes = bundle->Read(name).value_or("");
      if (name.find("_catalog") != std::string::npos) {
        std::string kept;
        for (std::size_t at = 0; at < bytes.size();) {
          const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
          const std::string line = bytes.substr(at, end - at);
          if (line.rfind(kSounds, 0) != 0) kept += line + "\n";
          at = end + 1;
        }
        bytes = kept;
      }
      entries[name] = bytes;
    }
    ASSERT_TRUE(engine::AssetBundleWriter::Write(folder_ / stored, entries));
  }

  std::unique_ptr<game::GameSession> session_;
  std::unique_ptr<game::HeadlessDriver> driver_;
  std::unique_ptr<game::Autopilot> pilot_;
};

struct WorldCase {
  const char* name;
  int startSet;
  int travelTo;  // -1: the run stays where it starts
  const char* music;
  const char* footsteps;
};

TEST_F(WorldSoundsTest, ADownloadedWorldIsHeardWithTheMusicAndFootstepsOfItsBundle) {
  const WorldCase cases[] = {
      {"starting in a downloaded world", 3, -1, "Music_ambertrail", "character_footstep_amb_"},
      {"reaching one through the tunnel", 1, 4, "Music_corvale", "character_footstep_cv_"},
  };
  ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
  for (const WorldCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.startSet);
    const engine::Resources& resources = engine::Resources::Shared();
    // Not built in: only the stored bundle has them.
    EXPECT_FALSE(resources.Find(std::string(kSounds) + c.music + ".wav").has_value());
    EXPECT_TRUE(resources.Exists(std::string(kSounds) + c.music + ".wav"));
    if (c.travelTo >= 0) {
      driver_->Player()->Effects->StartFastTravel(c.travelTo);
      ASSERT_TRUE(StepUntil([&] { return SetInForce() == c.travelTo && EnvironmentSetSwitcher::IsInactive(); }, 60 * 120));
    }
    ASSERT_TRUE(StepUntil([&] { return StartsWithPrefix(c.footsteps) > 0; }, 60 * 20));
    EXPECT_TRUE(StepUntil([&] { return driver_->NullAudio()->StartsOf(c.music) > 0; }, 60 * 5));
    const engine::NullAudioDevice& device = *driver_->NullAudio();
    EXPECT_EQ(device.ClipName(driver_->Audio()->Sources().Music), c.music);
    EXPECT_TRUE(driver_->Audio()->IsGameMusicPlaying());
    driver_->AttachSession(nullptr);
    driver_.reset();
    session_->Quit();
    session_.reset();
    EndProcess();
  }
}

// A world whose download completes while the game runs is heard once the run gets there,
// though the audio manager was made (and found its sounds missing) before.
TEST_F(WorldSoundsTest, AWorldDownloadedDuringTheSessionIsHeardThere) {
  downloaded_worlds::Unmount();  // only what this session stores
  Start(1);
  ASSERT_FALSE(engine::Resources::Shared().Exists(std::string(kSounds) + "Music_corvale.wav"));
  StepUntil([] { return false; }, 60);
  // The bundles come in while the run goes, as a completed download mounts its bundle.
  ASSERT_EQ(downloaded_worlds::Mount(), 2);
  EnvironmentSetManager::SharedInstance().RecalculateData();
  ASSERT_TRUE(EnvironmentSetManager::SharedInstance().IsLocallyAvailable(4));
  driver_->Player()->Effects->StartFastTravel(4);
  ASSERT_TRUE(StepUntil([&] { return SetInForce() == 4 && EnvironmentSetSwitcher::IsInactive(); }, 60 * 120));
  EXPECT_TRUE(StepUntil([&] { return StartsWithPrefix("character_footstep_cv_") > 0; }, 60 * 20));
  EXPECT_GT(driver_->NullAudio()->StartsOf("Music_corvale"), 0);
  EXPECT_TRUE(driver_->Audio()->IsGameMusicPlaying());
  downloaded_worlds::Unmount();
}

TEST_F(WorldSoundsTest, AWorldWhoseBundleLacksItsSoundsPlaysSilentForThemWithOneWarning) {
  ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
  StripSounds("corvale");
  downloaded_worlds::Unmount();  // the whole bundles other tests mounted would be heard
  LogCapture log;
  Start(4);
  ASSERT_EQ(SetInForce(), 4);
  StepUntil([] { return false; }, 60 * 15);
  EXPECT_EQ(driver_->NullAudio()->StartsOf("Music_corvale"), 0);
  EXPECT_EQ(StartsWithPrefix("character_footstep_cv_"), 0);
  EXPECT_FALSE(driver_->Audio()->IsMusicPlaying());
  int warnings = 0;
  for (std::size_t i = 0; i < log.lines.size(); ++i) {
    if (log.lines[i].find("Environment set 4 has no music and footsteps") != std::string::npos) {
      EXPECT_EQ(log.levels[i], engine::LogLevel::Warning);
      ++warnings;
    }
  }
  EXPECT_EQ(warnings, 1);
  // The rest of the run is heard as ever.
  EXPECT_GT(driver_->NullAudio()->StartsOf("coin") + StartsWithPrefix("character_"), 0);
}

}  // namespace
