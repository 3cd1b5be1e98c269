#pragma once

#include <string>

#include "engine/ui/ui_root.h"

// The frame rate in a corner of the window: frames per second, and the game logic and the
// drawing time of a frame in milliseconds, averaged over the last half second or so. Shown
// with a key, or from the start with the setting "show-frame-rate".
class FrameRateDisplay {
 public:
  static constexpr int kAveragedFrames = 30;

  explicit FrameRateDisplay(engine::ui::UiRoot& root);
  ~FrameRateDisplay();
  FrameRateDisplay(const FrameRateDisplay&) = delete;
  FrameRateDisplay& operator=(const FrameRateDisplay&) = delete;

  void SetShown(bool shown);
  void Toggle() { SetShown(!IsShown()); }
  bool IsShown() const;
  // One frame: its real length, and of it the game logic and the drawing, in seconds.
  void AddFrame(double frameSeconds, double logicSeconds, double drawSeconds);
  std::string Text() const;

 private:
  engine::ui::WidgetRef label_;
  int frames_ = 0;
  double frameSum_ = 0.0;
  double logicSum_ = 0.0;
  double drawSum_ = 0.0;
};
