#pragma once

#include <string_view>

#include "engine/ui/ui_root.h"
#include "run/env_progress_estimate.h"

// The HUD's bar of a change of set on its way: the destination's icon and title on a bar that
// slides down into view, fills toward the tunnel as the run covers the way (the estimate runs
// here, from the run's real distance, every frame), and slides back up once the runner is in
// the tunnel. It fades while the bonus buttons show, so the two never fight for the eye.
class HudEnvProgress {
 public:
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kShownHeight = 0.0f;
  static constexpr float kHiddenHeight = 120.0f;
  static constexpr float kFadedAlpha = 0.35f;
  static constexpr float kFadeSeconds = 0.25f;
  // The estimate is a guess and can run out before the runner reaches the tunnel: the bar
  // waits one step short of full, so it never reads as arrived while the way goes on.
  static constexpr float kNearlyFull = 0.99f;

  // `panel` holds the bar ("bar"), the icon ("icon") and the title ("title"); it may be missing.
  HudEnvProgress(engine::ui::UiRoot& root, engine::ui::Widget* panel);

  void Show(std::string_view icon, std::string_view titleKey, float realDistance);
  void SetEstimatedDistanceLeft(float metres, float realDistance);
  // Once a frame while shown: the bar follows the estimate.
  void Step(float realDistance);
  void Hide();
  void FadeIn();
  void FadeOut();
  // A new run: the bar is gone at once.
  void Reset();

  bool showingEnvProgress() const { return showing_; }
  float curDistanceRatio() const { return curDistanceRatio_; }

 private:
  void SlideTo(float height);
  void FadeTo(float alpha);

  engine::ui::UiRoot& root_;
  engine::ui::WidgetRef panel_;
  EnvProgressEstimate estimate_;
  bool showing_ = false;
  bool faded_ = false;
  float curDistanceRatio_ = 0.0f;
};
