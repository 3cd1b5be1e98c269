/*
 * Slides a progress bar into view, fills it from a distance estimate and slides it away. showing_
 * is the logical state and turns false as soon as Hide is called, while the panel stays active
 * until its slide ends. Slides and fades kill only tweens of their own property, so both can run
 * at once.
 */
#include "ui/hud_env_progress.h"

#include <algorithm>

#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/sprite.h"
#include "ui/hud_env_label_key.h"

using engine::ui::TweenProperty;
using engine::ui::Widget;

HudEnvProgress::HudEnvProgress(engine::ui::UiRoot& root, Widget* panel) : root_(root), panel_(panel) {}

void HudEnvProgress::Show(std::string_view icon, std::string_view titleKey, float realDistance) {
  showing_ = true;
  // Set before the panel check, so curDistanceRatio keeps working without a panel.
  estimate_.Start(realDistance);
  curDistanceRatio_ = 0.0f;
  Widget* panel = panel_.Get();
  if (panel == nullptr) return;
  if (auto* picture = panel->Find<engine::ui::Sprite>("icon")) picture->spriteName = std::string(icon);
  SetHudLabelKey(panel->Find<engine::ui::Label>("title"), titleKey);
  if (auto* bar = panel->Find<engine::ui::ProgressBar>("bar")) bar->SetValue(0.0f);
  // A bar asked for again while it slides away comes back from where it is.
  if (!panel->ActiveSelf()) panel->position.y = kHiddenHeight;
  panel->SetActive(true);
  SlideTo(kShownHeight);
}

void HudEnvProgress::SetEstimatedDistanceLeft(float metres, float realDistance) {
  if (showing_) estimate_.Revise(realDistance, metres);
}

void HudEnvProgress::Step(float realDistance) {
  if (!showing_) return;
  // An estimate of 0.5 passes through as it is; a full 1.0 is held at 0.99.
  curDistanceRatio_ = std::min(estimate_.Fraction(realDistance), kNearlyFull);
  Widget* panel = panel_.Get();
  if (panel == nullptr) return;
  if (auto* bar = panel->Find<engine::ui::ProgressBar>("bar")) bar->SetValue(curDistanceRatio_);
}

void HudEnvProgress::Hide() {
  if (!showing_) return;
  showing_ = false;
  SlideTo(kHiddenHeight);
}

void HudEnvProgress::SlideTo(float height) {
  Widget* panel = panel_.Get();
  if (panel == nullptr) return;
  // Also drops a pending slide-out, whose completion would otherwise deactivate a bar that has
  // just been shown again.
  root_.Tweens().KillAll(*panel, TweenProperty::Position);
  engine::ui::Tween& slide = root_.Tweens().TweenPosition(*panel, {panel->position.x, height}, kSlideSeconds);
  if (height == kHiddenHeight) slide.OnComplete([panel] { panel->SetActive(false); });
}

void HudEnvProgress::FadeIn() {
  faded_ = false;
  FadeTo(1.0f);
}

void HudEnvProgress::FadeOut() {
  faded_ = true;
  FadeTo(kFadedAlpha);
}

void HudEnvProgress::FadeTo(float alpha) {
  Widget* panel = panel_.Get();
  if (panel == nullptr) return;
  root_.Tweens().KillAll(*panel, TweenProperty::Alpha);
  root_.Tweens().TweenAlpha(*panel, alpha, kFadeSeconds);
}

// faded_ outlives the reset: if the bar was faded, it keeps alpha 0.35 for its next showing until
// FadeIn is called.
void HudEnvProgress::Reset() {
  showing_ = false;
  curDistanceRatio_ = 0.0f;
  Widget* panel = panel_.Get();
  if (panel == nullptr) return;
  root_.Tweens().KillAll(*panel);
  panel->position.y = kHiddenHeight;
  panel->alpha = faded_ ? kFadedAlpha : 1.0f;
  panel->SetActive(false);
}
