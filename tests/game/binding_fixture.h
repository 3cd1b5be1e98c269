#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/json.h"
#include "engine/player_prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "game/game_options.h"
#include "game/game_session.h"
#include "game/headless_driver.h"
#include "objectives/objective_level_manager.h"
#include "objectives/objectives_context.h"
#include "objectives/objectives_data_updater.h"
#include "objectives/objectives_manager.h"
#include "profile/game_profile.h"
#include "profile/save_load.h"

// A private data folder the game saves into, and a way to end the process between sessions:
// everything process-wide is forgotten, so the next session only knows what the files say.
class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("ambertrail_binding_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "res" / "QIXGameData");
    previousFolder_ = engine::DataFolder::Path();
    previousRoots_ = engine::Resources::Shared().Roots();
    engine::DataFolder::SetPath(folder_);
    // The test's own catalogues first, the shipped data for everything else.
    engine::Resources::Shared().SetRoots({folder_ / "res", AMBERTRAIL_DATA_DIR, AMBERTRAIL_GENERATED_DIR});
    EndProcess();
  }

  void TearDown() override {
    EndProcess();
    engine::Resources::Shared().SetRoots(previousRoots_);
    engine::DataFolder::SetPath(previousFolder_);
    std::filesystem::remove_all(folder_);
  }

  static void EndProcess() {
    GameProfile::ResetForTests();
    ObjectivesManager::ClearForTests();
    ObjectivesDataUpdater::ResetForTests();
    ObjectiveLevelManager::objectiveLevelsList().clear();
    ObjectivesContext::Reset();
    engine::PlayerPrefs::ResetForTests();
  }

  game::GameOptions Options(std::uint32_t seed, int frames = 1200) const {
    game::GameOptions options;
    options.dataDir = folder_;
    options.seed = seed;
    options.frames = frames;
    return options;
  }

  // One invocation of the game: start-up, one headless run, quit.
  game::HeadlessReport PlayInvocation(const game::GameOptions& options,
                                      const std::function<void(game::GameSession&)>& beforeRun = {}) {
    game::GameSession session;
    session.StartUp();
    if (beforeRun) beforeRun(session);
    game::HeadlessDriver driver(options);
    driver.AttachSession(&session);
    const game::HeadlessReport report = driver.Play();
    session.Quit();
    return report;
  }

  static PlayerStats& Player() { return GameProfile::SharedInstance()->Player(); }

  // Serves a signed objective catalogue in place of the shipped one.
  void WriteCatalogue(const std::string& name, const engine::Json& objectives) {
    const std::string text = engine::WriteJson(SaveLoad::Save(objectives));
    std::FILE* f = std::fopen((folder_ / "res" / "QIXGameData" / (name + ".json")).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }

  static std::string ReadText(const std::filesystem::path& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      char buffer[4096];
      std::size_t n = 0;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
      std::fclose(f);
    }
    return text;
  }

  std::filesystem::path folder_;

 private:
  std::filesystem::path previousFolder_;
  std::vector<std::filesystem::path> previousRoots_;
};
