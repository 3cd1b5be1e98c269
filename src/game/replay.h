#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input.h"

namespace game {

// Who played the recorded runs: a player in the window (the window's game with its
// interface), or the headless autopilot (the headless session, one or more runs).
enum class ReplayKind : std::uint8_t { Window = 0, Headless = 1 };

// What the invocation asked for, as far as it shapes the runs.
struct ReplaySettings {
  std::uint32_t seed = 1;
  // The window seeded its run from the clock (the recorded clock says it again).
  bool seedFromDevice = false;
  double fixedDt = 1.0 / 60.0;
  int frames = 0;
  int runs = 1;
  float botSkill = 0.85f;
  std::uint8_t envChange = 0;  // game::EnvChange
  bool balloonEarly = false;
  int buySaveMes = 0;
  float maxDistance = 0.0f;
  bool tutorial = false;
  std::string language;
  // The desktop's language the window started in (a player's first language comes from it).
  std::string deviceLanguage;
  // The window's height in pixels (it picks the interface art).
  int screenHeight = 720;
  // The window opened on this named screen, whose step comes that many frames before the
  // window's last (0: no limit).
  std::string screen;
  int windowFrames = 0;

  bool operator==(const ReplaySettings&) const = default;
};

// One entry of the input tape: a feed, the input forgetting everything, or frames starting.
enum class TapKind : std::uint8_t { Fed = 0, Reset = 1, Frames = 2 };
struct TapEntry {
  TapKind kind = TapKind::Frames;
  engine::FedInput input;
  std::uint32_t frames = 1;  // Frames: how many frames started one after another

  bool operator==(const TapEntry&) const = default;
};

// What the window handed the game beside the input: presses on its widgets, typed text, the
// window going to the background, and the window's size (the presses' pixels are read in it).
enum class WindowEventKind : std::uint8_t { PointerDown = 0, PointerMove = 1, PointerUp = 2, Text = 3, Pause = 4, Size = 5 };
struct WindowEvent {
  WindowEventKind kind = WindowEventKind::PointerMove;
  glm::vec2 pixel{0.0f, 0.0f};  // Size: width and height
  std::string text;
  bool paused = false;

  bool operator==(const WindowEvent&) const = default;
};

// One frame of the window: what came in before it, then its frame time.
struct WindowFrame {
  std::vector<WindowEvent> events;
  double seconds = 0.0;

  bool operator==(const WindowFrame&) const = default;
};

// What a run came to, for the replay to be held against.
struct ReplayRunResult {
  int frames = 0;
  float distance = 0.0f;
  int score = 0;
  int coins = 0;
  int gems = 0;
  int deathType = -2;
  std::string death;
  // The run's line as `--headless --json` prints it.
  std::string jsonLine;

  bool operator==(const ReplayRunResult&) const = default;
};

// A file of the data folder as it was when the recording began.
struct ReplayDataFile {
  std::string name;
  std::string bytes;

  bool operator==(const ReplayDataFile&) const = default;
};

// Everything needed to play recorded runs again and to check they came out the same.
struct Replay {
  ReplayKind kind = ReplayKind::Window;
  ReplaySettings settings;
  std::vector<ReplayDataFile> dataFiles;
  std::vector<TapEntry> input;
  std::vector<WindowFrame> windowFrames;
  // What the wall clock said, read after read, in nanoseconds since 1970.
  std::vector<std::int64_t> clockReads;
  std::vector<ReplayRunResult> results;
  // A run in it set the player's best: the file is kept for good.
  bool setBest = false;

  bool operator==(const Replay&) const = default;
};

}  // namespace game
