#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "game/game_options.h"

// Plays the game in a window, opening on the hub: the window session's runs (the player's profile loaded from the
// data folder, every finished run saved into it), drawn through the engine's scene with the
// chase camera, and the in-run HUD's widgets. With a screenshot path an autopilot plays on a
// scratch profile (unless --data-dir names a folder) and the last frame is written as a PNG.
struct WindowPlayOptions {
  int width = 1280;
  int height = 720;
  std::string screenshotPath;
  int frames = 0;
  // The autopilot lets go after this many frames, so the run ends (for a picture of a death).
  int autopilotFrames = -1;
  // Presses pause at this frame (a picture of the pause menu); -1 never.
  int pauseAtFrame = -1;
  bool vsync = true;
  // Opens on this screen ("hub", "settings", "pause", ...) instead of playing; see ScreenNames.
  std::string screen;
};

// The screens --screen can open, comma-separated.
std::string ScreenNames();
bool IsScreenName(const std::string& name);

int RunWindowGame(const game::GameOptions& options, const WindowPlayOptions& window, std::ostream& out);
// Whether a window can be opened here.
bool WindowAvailable();
