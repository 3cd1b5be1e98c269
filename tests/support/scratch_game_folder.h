#pragma once

#include <filesystem>
#include <vector>

#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "game/scratch_data_folder.h"
#include "localisation/localization.h"
#include "objectives/objective_level_manager.h"
#include "objectives/objectives_context.h"
#include "objectives/objectives_data_updater.h"
#include "objectives/objectives_manager.h"
#include "pickups/artifact_store.h"
#include "pickups/consumable_store.h"
#include "pickups/power_store.h"
#include "profile/game_profile.h"
#include "profile/settings.h"

// A private data folder for one test: the game saves into it, and its "res" folder serves the
// test's own catalogues ahead of the shipped data. The previous folder and resource roots
// come back when it goes out of scope.
class ScratchGameFolder {
 public:
  ScratchGameFolder() : previousRoots_(engine::Resources::Shared().Roots()) {
    std::filesystem::create_directories(path() / "res" / "QIXGameData");
    engine::Resources::Shared().SetRoots({path() / "res", AMBERTRAIL_DATA_DIR, AMBERTRAIL_GENERATED_DIR});
    ForgetProcess();
  }
  ~ScratchGameFolder() {
    ForgetProcess();
    engine::Resources::Shared().SetRoots(previousRoots_);
  }
  ScratchGameFolder(const ScratchGameFolder&) = delete;
  ScratchGameFolder& operator=(const ScratchGameFolder&) = delete;

  const std::filesystem::path& path() const { return folder_.Path(); }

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
    Localization::SharedInstance().ResetForTests();
  }

 private:
  // The data folder itself: made empty and swapped in first, swapped back and removed last.
  game::ScratchDataFolder folder_{true};
  std::vector<std::filesystem::path> previousRoots_;
};
