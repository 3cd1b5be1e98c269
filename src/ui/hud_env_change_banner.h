#pragma once

#include <string_view>

#include "engine/ui/ui_root.h"

class RunAudio;

// The banner that points the way to a new location: its text and an arrow down the branch
// that leads to the tunnel. It fades in, holds, fades out, and is heard as it comes.
class HudEnvChangeBanner {
 public:
  static constexpr float kFadeInSeconds = 1.0f;
  static constexpr float kHoldSeconds = 2.0f;
  static constexpr float kHoldAlpha = 0.98f;
  static constexpr float kFadeOutSeconds = 1.0f;
  static constexpr float kSoundVolume = 0.3f;

  // `panel` holds the text ("text") and the arrow ("arrow"); it may be missing.
  HudEnvChangeBanner(engine::ui::UiRoot& root, engine::ui::Widget* panel);

  // `audio` may be missing: the banner then shows without its sound.
  void Show(std::string_view localisedKey, RunAudio* audio);
  // The arrow, turned about the view axis: 90 points left, -90 right.
  void SetArrow(float zDegrees);
  // A new run: the banner is gone at once.
  void Reset();

  bool IsShowing() const;
  float Alpha() const;

 private:
  engine::ui::UiRoot& root_;
  engine::ui::WidgetRef panel_;
};
