#pragma once

#include <cstdint>
#include <memory>

#include "game/autopilot.h"
#include "game/game_options.h"
#include "game/game_session.h"
#include "game/headless_driver.h"

// A headless run of the assembled game on the session of the test's data folder, with the
// perfect pilot at the controls; taken down in order when it goes.
class PilotedRun {
 public:
  PilotedRun(const game::GameOptions& options, std::uint32_t pilotSeed) {
    session.StartUp();
    driver = std::make_unique<game::HeadlessDriver>(options);
    driver->AttachSession(&session);
    driver->Start();
    pilot = std::make_unique<game::Autopilot>(driver->PilotView(), 1.0f, pilotSeed);
    driver->beforeFrame = [this](int frame) { pilot->Update(frame); };
  }
  ~PilotedRun() {
    driver->beforeFrame = nullptr;
    driver->AttachSession(nullptr);
    driver.reset();
    session.Quit();
  }
  PilotedRun(const PilotedRun&) = delete;
  PilotedRun& operator=(const PilotedRun&) = delete;

  game::GameSession session;
  std::unique_ptr<game::HeadlessDriver> driver;
  std::unique_ptr<game::Autopilot> pilot;
};
