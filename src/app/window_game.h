#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "game/game_options.h"
#include "game/replay.h"

namespace game {
class ReplayRecorder;
}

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

// Keeps a window session's recording in the data folder's replays.
void KeepRecording(game::ReplayRecorder& recorder, const std::vector<game::ReplayRunResult>& results, std::ostream& out);

// A window recording played again through the window's game: without a window as fast as it
// goes, or in one at real speed (space pauses, 1, 2 and 4 set the speed). What its runs came
// to, and what of the recording it did not follow.
struct WindowReplayRun {
  std::vector<game::ReplayRunResult> results;
  std::string mismatch;
  int code = 0;
};
// With a path, a replay window writes its picture after that many drawn frames at the
// fixed step and closes (the runs it cut short are not printed).
struct ReplayPicture {
  std::string path;
  int frames = 0;
};
WindowReplayRun PlayWindowReplay(const game::Replay& replay, bool inWindow, std::ostream& out, const ReplayPicture& picture = {});
// An autopilot session's recording (`--headless --record`) watched in a window at real
// speed, with the same keys; what its runs came to, and what of the recording it did not follow.
WindowReplayRun WatchHeadlessReplay(const game::Replay& replay, std::ostream& out, const ReplayPicture& picture = {});
