/*
 * Gives each profile test a clean start: the global state of profile, settings, preferences,
 * device and file hooks is reset, a salt is set for signing, and the data folder points to a new
 * temporary directory. SetUp does not create a profile; a derived fixture or test installs its
 * hooks and calls GameProfile::Create itself. Restart then plays the part of closing and reopening
 * the game on the same files.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "engine/files.h"
#include "engine/resources.h"
#include "profile/game_profile.h"
#include "profile/profile_hooks.h"
#include "engine/device_info.h"
#include "engine/player_prefs.h"
#include "profile/profile_storage.h"
#include "profile/settings.h"

// The salt the suite signs with; the shipped one lives only in the settings file.
inline constexpr const char* kTestSalt = "SuiteSaltForProfileTests";

inline void UseTestSalt() { Settings::SetString(ProfileStorage::kSaltSettingKey, kTestSalt); }

class FakeArtifacts : public ArtifactCatalogue {
 public:
  void EnsureLoaded() override {}
  int HighestArtifactId() const override { return highest; }
  std::optional<ArtifactStatEffect> FindArtifact(int id) const override {
    const auto it = effects.find(id);
    if (it == effects.end()) return std::nullopt;
    return it->second;
  }
  int highest = -1;
  std::map<int, ArtifactStatEffect> effects;
};

class FakeApp : public AppHooks {
 public:
  std::string VersionString() const override { return version; }
  bool IsDeviceLowEnd() const override { return lowEnd; }
  void ForceHiResNotPresent() override { ++hiResForced; }
  std::string version = "0.1.0";
  bool lowEnd = false;
  int hiResForced = 0;
};

// A temporary data folder and a fresh profile for every test.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameProfile::ResetForTests();
    engine::Files::SetStageHookForTests({});
    Settings::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
    engine::DeviceInfo::Reset();
    // After Settings::ResetForTests, or the salt would be reset with the other settings.
    UseTestSalt();
    folder_ = std::filesystem::temp_directory_path() /
              ("ambertrail_profile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               std::to_string(std::random_device{}()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::DataFolder::SetPath(folder_);
  }

  void TearDown() override {
    // First, because a test may leave a hook that fails writes or refers to its own local
    // variables.
    engine::Files::SetStageHookForTests({});
    GameProfile::ResetForTests();
    Settings::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
    engine::DeviceInfo::Reset();
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path Primary() const { return folder_ / "stats.sav"; }
  std::filesystem::path Backup() const { return folder_ / "android_settings.qix"; }

  // The marker makes a missing file differ from an empty one, but two missing files still compare
  // equal.
  std::string ReadFile(const std::filesystem::path& path) const { return engine::Files::Read(path).value_or("<missing>"); }
  // A failed ASSERT leaves only this helper; the calling test runs on.
  void WriteFile(const std::filesystem::path& path, const std::string& bytes) const {
    ASSERT_TRUE(engine::Files::WriteAtomic(path, bytes));
  }

  // Drops the running profile (as a restart would) and loads it again from the files.
  GameProfile& Restart() {
    // References to the old profile are dead after this. The data folder is kept, which is what
    // lets the new profile find the files.
    GameProfile::ResetForTests();
    UseTestSalt();
    RegisterHooks();
    return GameProfile::Create();
  }

  // Called by Restart but not by SetUp, so a fixture that overrides it must also call it before
  // its first Create.
  virtual void RegisterHooks() {}

  std::filesystem::path folder_;
};
