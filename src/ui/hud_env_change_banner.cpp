/*
 * Plays a banner as three alpha tweens queued by their delays and lets the last one deactivate the
 * panel. With the constants as they are it fades in until 1 second, holds until 3 and is gone at
 * 4. Show and Reset both kill the running tweens first, so a banner can be restarted or cut off at
 * any point.
 */
#include "ui/hud_env_change_banner.h"

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "run/audio_effects.h"
#include "run/run_audio.h"
#include "ui/hud_env_label_key.h"

using engine::ui::Widget;

namespace {

// The arrow's picture by the way it points.
struct ArrowSprite {
  float zDegrees;
  const char* sprite;
  const char* glyph;
};
constexpr ArrowSprite kArrows[] = {{90.0f, "tut_arrow_left", "<"}, {-90.0f, "tut_arrow_right", ">"}};

}  // namespace

HudEnvChangeBanner::HudEnvChangeBanner(engine::ui::UiRoot& root, Widget* panel) : root_(root), panel_(panel) {}

void HudEnvChangeBanner::Show(std::string_view localisedKey, RunAudio* audio) {
  // Comes before the panel check, so the sound plays even when there is no panel.
  if (audio != nullptr)
    audio->PlayFX(static_cast<int>(Effects::qix_UI_scoreTally_fireworks_01), kSoundVolume, 1.0f);
  Widget* panel = panel_.Get();
  if (panel == nullptr) return;
  SetHudLabelKey(panel->Find<engine::ui::Label>("text"), localisedKey);
  root_.Tweens().KillAll(*panel);
  panel->alpha = 0.0f;
  panel->SetActive(true);
  root_.Tweens().TweenAlpha(*panel, 1.0f, kFadeInSeconds);
  // The hold is itself a tween, drifting from full to 0.98, which is barely visible.
  root_.Tweens().TweenAlpha(*panel, kHoldAlpha, kHoldSeconds).SetDelay(kFadeInSeconds);
  root_.Tweens()
      .TweenAlpha(*panel, 0.0f, kFadeOutSeconds)
      .SetDelay(kFadeInSeconds + kHoldSeconds)
      .OnComplete([panel] { panel->SetActive(false); });
}

void HudEnvChangeBanner::SetArrow(float zDegrees) {
  Widget* panel = panel_.Get();
  auto* arrow = panel != nullptr ? panel->Find<engine::ui::Sprite>("arrow") : nullptr;
  if (arrow == nullptr) return;
  auto* glyph = arrow->Find<engine::ui::Label>("glyph");
  for (const ArrowSprite& row : kArrows) {
    // An exact match on 90 or -90: any other angle leaves the arrow as it was.
    if (row.zDegrees != zDegrees) continue;
    arrow->spriteName = row.sprite;
    if (glyph != nullptr) glyph->SetText(row.glyph);
  }
}

void HudEnvChangeBanner::Reset() {
  Widget* panel = panel_.Get();
  if (panel == nullptr) return;
  root_.Tweens().KillAll(*panel);
  panel->alpha = 0.0f;
  panel->SetActive(false);
}

bool HudEnvChangeBanner::IsShowing() const {
  const Widget* panel = panel_.Get();
  return panel != nullptr && panel->ActiveSelf();
}

float HudEnvChangeBanner::Alpha() const {
  const Widget* panel = panel_.Get();
  return panel != nullptr ? panel->alpha : 0.0f;
}
