#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "objectives/objective_level_manager.h"
#include "objectives/objectives_context.h"
#include "objectives/objectives_data_updater.h"
#include "objectives/objectives_manager.h"
#include "pickups/artifact_store.h"
#include "pickups/consumable_store.h"
#include "pickups/power_store.h"
#include "profile/game_profile.h"
#include "profile/settings.h"

// A private data folder for one test, named after it: the game saves into it, and its "res"
// folder serves the test's own catalogues ahead of the shipped data. The previous folder and
// resource roots come back when it goes out of scope.
class ScratchGameFolder {
 public:
  explicit ScratchGameFolder(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() /
              (prefix + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        previousFolder_(engine::DataFolder::Path()),
        previousRoots_(engine::Resources::Shared().Roots()) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_ / "res" / "QIXGameData");
    engine::DataFolder::SetPath(path_);
    engine::Resources::Shared().SetRoots({path_ / "res", AMBERTRAIL_DATA_DIR, AMBERTRAIL_GENERATED_DIR});
    ForgetProcess();
  }
  ~ScratchGameFolder() {
    ForgetProcess();
    engine::Resources::Shared().SetRoots(previousRoots_);
    engine::DataFolder::SetPath(previousFolder_);
    std::filesystem::remove_all(path_);
  }
  ScratchGameFolder(const ScratchGameFolder&) = delete;
  ScratchGameFolder& operator=(const ScratchGameFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Everything process-wide is forgotten, as when the process ends: the next session only
  // knows what the files say.
  static void ForgetProcess() {
    GameProfile::ResetForTests();
    PowerStore::ResetForTests();
    ArtifactStore::ResetForTests();
    ConsumableStore::ResetForTests();
    ObjectivesManager::ClearForTests();
    ObjectivesDataUpdater::ResetForTests();
    ObjectiveLevelManager::objectiveLevelsList().clear();
    ObjectivesContext::Reset();
    engine::PlayerPrefs::ResetForTests();
    Settings::ResetForTests();
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previousFolder_;
  std::vector<std::filesystem::path> previousRoots_;
};
