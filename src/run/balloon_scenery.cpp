#include "run/balloon_scenery.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/material.h"
#include "engine/render_settings.h"
#include "engine/render_state.h"

namespace {

constexpr const char* kSkyMaterial = "Sky";
const engine::Color kBalloonFog{0.745f, 0.957f, 0.98f, 1.0f};
const engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kBalloonFogDensity = 0.015f;
constexpr float kBalloonSkyTint = 0.3f;
constexpr float kCatacombsFade = 0.5f;

engine::Material& Sky() { return engine::Engine::Shared().render().GetMaterial(kSkyMaterial); }

}  // namespace

bool BalloonScenery::OnTag(std::string_view tag) {
  engine::RenderSettings& fog = engine::RenderSettings::Current();
  if (tag == kFogStart) {
    fog.fog = true;
    fog.fogDensity = kBalloonFogDensity;
    fog.fogStartDistance = 5.0f;
    fog.fogEndDistance = 100.0f;
    fog.fogColor = kBalloonFog;
    fading_ = false;
    SetTint(kBalloonSkyTint);
  } else if (tag == kFogEnd) {
    fog.fogDensity = 0.0f;
    fog.fogStartDistance = 99.0f;
    fog.fogEndDistance = 100.0f;
    fading_ = false;
    SetTint(0.0f);
  } else if (tag == kCatacombsSkyStart) {
    if (!skyColourRead_) {
      skyColourAtStart_ = Sky().color();
      skyColourRead_ = true;
    }
    Sky().SetColor(kBlack);
    FadeInTint(kCatacombsFade, 1.0f);
  } else if (tag == kCatacombsSkyEnd) {
    if (skyColourRead_) Sky().SetColor(skyColourAtStart_);
    FadeOutTint(kCatacombsFade);
  } else {
    return false;
  }
  return true;
}

void BalloonScenery::FadeInTint(float seconds, float to) {
  fadeFrom_ = tint_;
  fadeTo_ = to;
  fadeLength_ = seconds;
  fadeTime_ = 0.0f;
  fading_ = true;
  // A fade of no length arrives at once.
  if (!(seconds > 0.0f)) Step(0.0f);
}

void BalloonScenery::FadeOutTint(float seconds) { FadeInTint(seconds, 0.0f); }

void BalloonScenery::Step(float dt) {
  if (!fading_) return;
  fadeTime_ += std::max(0.0f, dt);
  const float t = fadeLength_ > 0.0f ? std::clamp(fadeTime_ / fadeLength_, 0.0f, 1.0f) : 1.0f;
  SetTint(fadeFrom_ + (fadeTo_ - fadeFrom_) * t);
  if (t >= 1.0f) fading_ = false;
}

void BalloonScenery::Reset() {
  fading_ = false;
  if (skyColourRead_) Sky().SetColor(skyColourAtStart_);
  skyColourRead_ = false;
  tint_ = 0.0f;
}

void BalloonScenery::SetTint(float tint) {
  tint_ = tint;
  Sky().SetFloat("_TintValue", tint_);
}
