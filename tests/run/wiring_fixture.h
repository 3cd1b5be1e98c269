#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/game_options.h"
#include "game/game_session.h"
#include "game/headless_driver.h"
#include "pickups/bonus_item.h"
#include "profile/game_profile.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_pickups.h"
#include "support/scratch_game_folder.h"

// A headless run of the whole game in a private data folder: start-up loads the shipped
// catalogues (or the test's own, served first), the profile is fresh, and the run's pickups,
// powers and pack are the real ones.
class WiringTest : public ::testing::Test {
 protected:
  void TearDown() override {
    driver_.reset();
    if (session_) session_->Quit();
    session_.reset();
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

  ScratchGameFolder scratch_;
  const std::filesystem::path& folder_ = scratch_.path();
  std::unique_ptr<game::GameSession> session_;
  std::unique_ptr<game::HeadlessDriver> driver_;
  GameController* c = nullptr;
  GamePlayer* p = nullptr;
  RunPickups* pickups = nullptr;
};
