#pragma once

#include "frontend/draw_list.h"

namespace frontend {

// The game as the window sees it: stepped once per frame, then asked what to draw.
// The front-end feeds input events before Step; the game starts its own input frame.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  virtual void Step(double unscaledDelta) = 0;
  virtual void Fill(DrawList& list, int width, int height) = 0;
  // Where a pointer press lands on the screen's widgets is the game's business; the
  // front-end only asks whether the game wants to close.
  virtual bool WantsQuit() const { return false; }
};

// Plays for nobody: feeds scripted input before each frame of a screenshot run.
class Autopilot {
 public:
  virtual ~Autopilot() = default;
  virtual void BeforeFrame(int frame) = 0;
};

}  // namespace frontend
