#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/json.h"
#include "engine/random.h"
#include "game/game_options.h"
#include "game/game_session.h"
#include "game/headless_driver.h"
#include "profile/game_profile.h"
#include "profile/save_load.h"
#include "support/scratch_game_folder.h"

// A private data folder the game saves into, and a way to end the process between sessions:
// everything process-wide is forgotten, so the next session only knows what the files say.
class BindingTest : public ::testing::Test {
 protected:
  static void EndProcess() { ScratchGameFolder::ForgetProcess(); }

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

  // The player as the save file on disk holds it.
  engine::Json SavedPlayer() const {
    const std::optional<engine::Json> file = engine::ParseJson(ReadText(folder_ / "stats.sav"));
    if (!file) return {};
    const engine::Json* found = FindObjectWith(*file, "coinCount");
    return found != nullptr ? *found : engine::Json{};
  }

  static const engine::Json* FindObjectWith(const engine::Json& json, const std::string& key) {
    if (json.is_object() && json.contains(key)) return &json;
    if (json.is_object() || json.is_array()) {
      for (const engine::Json& child : json) {
        if (const engine::Json* found = FindObjectWith(child, key)) return found;
      }
    }
    return nullptr;
  }

  ScratchGameFolder scratch_;
  const std::filesystem::path& folder_ = scratch_.path();
};
