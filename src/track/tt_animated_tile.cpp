#include "track/tt_animated_tile.h"

#include "engine/json_fields.h"
#include "engine/random.h"
#include "engine/time.h"
#include "track/prop_animation.h"
#include "track/tunnel_weather.h"

namespace {

float Uniform(float from, float to) { return from + engine::GameRandom::Shared().Value() * (to - from); }

}  // namespace

void TTAnimatedTile::OnTriggerEnter(engine::Collider& other) {
  const TunnelWeather* weather = TunnelWeather::Current();
  if (!PropAnimation::IsRunner(other) || weather == nullptr || !weather->InFogTransition() || weather->InWhiteout()) return;
  const float delay = Uniform(0.01f, 0.4f);
  LightningFlash(delay, kFlashSeconds, Uniform(0.1f, 0.15f));
}

void TTAnimatedTile::LightningFlash(float delay, float duration, float fogDensityMax) {
  lightningFlashDuration = duration;
  lightningFlashMaxFogDensity = fogDensityMax;
  lightningFlashFadeOut = false;
  lightningFlashFadeIn = delay <= 0.0f;
  lightningFlashDelay = delay > 0.0f;
  lightningFlashDelayTime = delay;
  // A flash of no length is over as soon as it starts.
  if (duration <= 0.0f) EndFlash();
}

void TTAnimatedTile::Update() { Step(engine::Time::Current().deltaTime()); }

void TTAnimatedTile::Step(float dt) {
  TunnelWeather* weather = TunnelWeather::Current();
  if (weather == nullptr || !Flashing()) return;
  if (lightningFlashDelay) {
    lightningFlashDelayTime -= dt;
    if (lightningFlashDelayTime > 0.0f) return;
    lightningFlashDelay = false;
    lightningFlashFadeIn = true;
  }
  const float max = lightningFlashMaxFogDensity;
  if (lightningFlashFadeIn && !lightningFlashFadeOut && weather->InFogTransition()) {
    float density = weather->FogDensity() + dt * max / (lightningFlashDuration * kRiseShare);
    if (density > max) {
      density = max;
      lightningFlashFadeIn = false;
      lightningFlashFadeOut = true;
    }
    weather->SetFlashDensity(density);
  } else if (lightningFlashFadeOut) {
    float density = weather->FogDensity() - dt * max / (lightningFlashDuration * kFallShare);
    if (density <= lightningFlashMinFogDensity) {
      weather->SetFlashDensity(lightningFlashMinFogDensity);
      EndFlash();
      return;
    }
    weather->SetFlashDensity(density);
  }
}

void TTAnimatedTile::EndFlash() {
  lightningFlashDelay = lightningFlashFadeIn = lightningFlashFadeOut = false;
  if (TunnelWeather* weather = TunnelWeather::Current()) weather->EndFlash();
}

void TTAnimatedTile::OnDisable() {
  if (Flashing()) EndFlash();
}

void TTAnimatedTile::ReadFields(const engine::Json& fields) {
  lightningFlashMinFogDensity =
      engine::JsonFields::Float(fields, "lightningFlashMinFogDensity", lightningFlashMinFogDensity);
}

void TTAnimatedTile::WriteFields(engine::Json& fields) const {
  fields["lightningFlashMinFogDensity"] = engine::JsonFields::Number(lightningFlashMinFogDensity);
}
