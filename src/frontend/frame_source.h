#pragma once

#include "frontend/draw_list.h"

namespace frontend {

// Where presses go before they become touches: a press that lands on one of the game's
// widgets stays with the widgets until it is released, so the run never sees it as a swipe.
class PointerSink {
 public:
  virtual ~PointerSink() = default;
  // Window pixels from the bottom left, y up. True when the widgets took the press.
  virtual bool PointerDown(glm::vec2 pixel) = 0;
  // Every move, pressed or not (the widgets show what the pointer hovers).
  virtual void PointerMove(glm::vec2 pixel) = 0;
  // The end of a press the widgets took.
  virtual void PointerUp(glm::vec2 pixel) = 0;
};

// The game as the window sees it: stepped once per frame, then asked what to draw.
// The front-end feeds input events before Step; the game starts its own input frame.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  virtual void Step(double unscaledDelta) = 0;
  virtual void Fill(DrawList& list, int width, int height) = 0;
  virtual bool WantsQuit() const { return false; }
  // The window lost the player (focus lost, minimised: true) or got them back (false).
  virtual void OnApplicationPause(bool paused) {}
  // The game's widgets, offered every press first; none lets every press through.
  virtual PointerSink* Pointer() { return nullptr; }
  // Text the player typed this frame (the keyboard's characters, for a text field).
  virtual void OnTextTyped(const char* text) {}
  // How long the last frame took: its game logic and its drawing, in seconds.
  virtual void OnFrameTimed(double logicSeconds, double drawSeconds) {}
};

// Plays for nobody: feeds scripted input before each frame of a screenshot run.
class Autopilot {
 public:
  virtual ~Autopilot() = default;
  virtual void BeforeFrame(int frame) = 0;
};

}  // namespace frontend
