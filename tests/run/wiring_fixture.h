#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "game/game_options.h"
#include "game/game_session.h"
#include "game/headless_driver.h"
#include "objectives/objective_level_manager.h"
#include "objectives/objectives_context.h"
#include "objectives/objectives_data_updater.h"
#include "objectives/objectives_manager.h"
#include "pickups/artifact_store.h"
#include "pickups/bonus_item.h"
#include "pickups/consumable_store.h"
#include "pickups/power_store.h"
#include "profile/game_profile.h"
#include "profile/settings.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_pickups.h"

// A headless run of the whole game in a private data folder: start-up loads the shipped
// catalogues (or the test's own, served first), the profile is fresh, and the run's pickups,
// powers and pack are the real ones.
class WiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("ambertrail_wiring_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "res" / "QIXGameData");
    previousFolder_ = engine::DataFolder::Path();
    previousRoots_ = engine::Resources::Shared().Roots();
    engine::DataFolder::SetPath(folder_);
    engine::Resources::Shared().SetRoots({folder_ / "res", AMBERTRAIL_DATA_DIR, AMBERTRAIL_GENERATED_DIR});
    ForgetProcess();
  }

  void TearDown() override {
    driver_.reset();
    if (session_) session_->Quit();
    session_.reset();
    ForgetProcess();
    engine::Resources::Shared().SetRoots(previousRoots_);
    engine::DataFolder::SetPath(previousFolder_);
    std::filesystem::remove_all(folder_);
  }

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

  void StartUp() {
    session_ = std::make_unique<game::GameSession>();
    session_->StartUp();
  }

  // Start-up, then a run with the character's power set to `powerId`.
  void StartRun(int powerId = 5) {
    if (!session_) StartUp();
    GameProfile::SharedInstance()->GetActiveCharacter().powerID = powerId;
    game::GameOptions options;
    options.dataDir = folder_;
    options.seed = 7;
    driver_ = std::make_unique<game::HeadlessDriver>(options);
    driver_->AttachSession(session_.get());
    driver_->Start();
    c = driver_->Controller();
    p = driver_->Player();
    pickups = driver_->Pickups();
  }

  // A long protective bubble: the runner cannot die while the test watches something else.
  void KeepRunnerSafe() { p->StartVelsasBubble(1000.0f); }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) driver_->StepFrame();
  }
  template <typename Done>
  int StepUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      driver_->StepFrame();
    }
    return done() ? limit : -1;
  }

  // An item of `type` where the runner's chest will be this frame.
  BonusItem* SpawnAtRunner(BonusItemType type) {
    BonusItem* item = BonusItem::Create(type);
    if (item != nullptr) item->position = p->position + glm::vec3(0.0f, 0.5f, 0.0f);
    return item;
  }

  // Coins into the runner's hands, one a frame, until the meter makes the power ready.
  int FillMeter(int limit = 600) {
    return StepUntil(
        [&] {
          if (c->activePower()) return true;
          SpawnAtRunner(BonusItemType::Coin);
          return false;
        },
        limit);
  }

  std::filesystem::path folder_;
  std::filesystem::path previousFolder_;
  std::vector<std::filesystem::path> previousRoots_;
  std::unique_ptr<game::GameSession> session_;
  std::unique_ptr<game::HeadlessDriver> driver_;
  GameController* c = nullptr;
  GamePlayer* p = nullptr;
  RunPickups* pickups = nullptr;
};
