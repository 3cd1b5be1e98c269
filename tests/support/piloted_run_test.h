#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/engine.h"
#include "game/autopilot.h"
#include "game/game_options.h"
#include "game/headless_driver.h"

// A test of a headless run without a session, the autopilot at the controls, on a fresh engine
// that is cleared again afterwards.
class PilotedRunTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Shared().Reset(); }
  void TearDown() override {
    pilot.reset();
    driver.reset();
    engine::Engine::Shared().Reset();
  }
  // Builds the world, starts the run and hands it to a pilot of `skill` seeded like the run.
  void StartPiloted(const game::GameOptions& options, float skill) {
    driver = std::make_unique<game::HeadlessDriver>(options);
    driver->Start();
    pilot = std::make_unique<game::Autopilot>(driver->PilotView(), skill, options.seed.value_or(1));
    driver->beforeFrame = [this](int frame) { pilot->Update(frame); };
  }

  std::unique_ptr<game::HeadlessDriver> driver;
  std::unique_ptr<game::Autopilot> pilot;
};
