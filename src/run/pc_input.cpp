/*
 * Turns keys into the jump, slide and turn requests of the base input, and into a simulated tilt.
 * Each update outside fly mode runs the base first, then steps the tilt, then looks up pressed
 * keys in the binding table and performs their commands. Turns and the power go through the
 * controller, so they do nothing without one.
 */
#include "run/pc_input.h"

#include <algorithm>

PCInput* PCInput::Instance = nullptr;

// A command with a single key lists it twice; the two are joined by "or", so one press still
// performs it once.
const std::array<PCInput::KeyBinding, 5> PCInput::kBindings = {{
    {engine::KeyCode::UpArrow, engine::KeyCode::W, Command::Jump},
    {engine::KeyCode::DownArrow, engine::KeyCode::S, Command::Slide},
    {engine::KeyCode::RightArrow, engine::KeyCode::D, Command::TurnRight},
    {engine::KeyCode::LeftArrow, engine::KeyCode::A, Command::TurnLeft},
    {engine::KeyCode::P, engine::KeyCode::P, Command::UsePower},
}};

PCInput::PCInput(engine::Input& input) : GameInput(input) {}

PCInput::~PCInput() {
  // A newer instance may have taken over the pointer, and then it must be left alone.
  if (Instance == this) Instance = nullptr;
}

void PCInput::init(GameInputHost* controller) {
  Instance = this;
  GameInput::init(controller);
  SetEnabled(false);
}

float PCInput::update(bool flyMode) {
  const float lean = GameInput::update(flyMode);
  if (!flyMode) {
    StepSimulatedTilt(DeltaTime());
    ReadCommandKeys();
  }
  return lean;
}

// x tilts one way and z the other; let go and the device springs back to level.
void PCInput::StepSimulatedTilt(float dt) {
  // X wins when both keys are held. Full tilt from level takes 1 second at the default speed,
  // while recovery at 100 per second takes a hundredth; the clamp at 0 stops it swinging past
  // level.
  if (input().GetKey(engine::KeyCode::X)) {
    SimulatedTiltAmount = std::max(-1.0f, SimulatedTiltAmount - SimulatedTiltSpeed * dt);
  } else if (input().GetKey(engine::KeyCode::Z)) {
    SimulatedTiltAmount = std::min(1.0f, SimulatedTiltAmount + SimulatedTiltSpeed * dt);
  } else if (SimulatedTiltAmount > 0.0f) {
    SimulatedTiltAmount = std::max(0.0f, SimulatedTiltAmount - SimulatedTiltRecovery * dt);
  } else {
    SimulatedTiltAmount = std::min(0.0f, SimulatedTiltAmount + SimulatedTiltRecovery * dt);
  }
}

void PCInput::ReadCommandKeys() {
  for (const KeyBinding& binding : kBindings) {
    if (input().GetKeyDown(binding.primary) || input().GetKeyDown(binding.alternate)) {
      Perform(binding.command);
    }
  }
}

void PCInput::Perform(Command command) {
  switch (command) {
    case Command::Jump:
      ShouldJump = true;
      TimeSinceShouldJump = 0.0f;
      break;
    case Command::Slide:
      ShouldSlide = true;
      TimeSinceShouldSlide = 0.0f;
      break;
    case Command::TurnRight: RaiseTurn(true); break;
    case Command::TurnLeft: RaiseTurn(false); break;
    case Command::UsePower:
      if (TheGameController != nullptr) TheGameController->UsePower();
      break;
  }
}

// A key press is a deliberate turn, so unlike a swipe it never waits to grow; far from a
// corner it still trips the runner.
void PCInput::RaiseTurn(bool right) {
  if (TheGameController == nullptr || !TheGameController->RunnerOnTrackPiece()) return;
  if (right) {
    SetShouldTurnRight(true);
  } else {
    SetShouldTurnLeft(true);
  }
  TimeSinceShouldTurn = 0.0f;
  // The turn request is already set at this point, so a stumble does not withdraw it.
  if (!TheGameController->CloseEnoughToTurn() && !TheGameController->canIgnoreStumble()) {
    TheGameController->Stumble(kBadTurnStumble, true);
  }
}
