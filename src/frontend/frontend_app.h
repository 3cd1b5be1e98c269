#pragma once

#include <iosfwd>
#include <string>

#include "frontend/frame_source.h"

namespace frontend {

struct FrontendOptions {
  int width = 1280;
  int height = 720;
  std::string screenshotPath;  // with it: `frames` fixed steps, then the picture, then exit
  int frames = 0;              // 0 plays until the window closes
  double fixedDt = 1.0 / 60.0;
  bool vsync = true;
  std::string fontFile;
};

// How a window session went, for the closing line and for benchmarks.
struct FrameStats {
  int frames = 0;
  double seconds = 0.0;
  // The game's step; reading the scene and the widget tree into the draw list; drawing it
  // and presenting the frame. The rest is events and waiting.
  double logicSeconds = 0.0;
  double fillSeconds = 0.0;
  double drawSeconds = 0.0;

  double FramesPerSecond() const { return seconds > 0.0 ? frames / seconds : 0.0; }
  double LogicShare() const { return Share(logicSeconds); }
  double FillShare() const { return Share(fillSeconds); }
  double DrawShare() const { return Share(drawSeconds); }
  double Share(double part) const { return seconds > 0.0 ? part / seconds : 0.0; }
  double PerFrameMs(double part) const { return frames > 0 ? part * 1000.0 / frames : 0.0; }
};

// Opens the window and runs the frame loop: events into the input state, the game's step,
// its draw list to the screen. Returns the process exit code (0 on success).
int RunWindow(FrameSource& source, Autopilot* autopilot, const FrontendOptions& options, std::ostream& out,
              FrameStats* stats = nullptr);

}  // namespace frontend
