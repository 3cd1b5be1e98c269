#pragma once

#include "engine/input/input.h"
#include "run/touch_input.h"

// Feeds the touch input every frame from the first finger and from the primary pointer
// button, so the same swipes work with a mouse on the desktop.
class DirectSwipeDetector {
 public:
  explicit DirectSwipeDetector(TouchInput* manager = nullptr, engine::Input& input = engine::Input::Shared());

  void Update();

  TouchInput* IManager = nullptr;
  bool isPressed = false;

 private:
  void FeedFirstTouch();
  void FeedPointer();

  engine::Input& input_;
};
