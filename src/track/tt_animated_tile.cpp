/*
 * Turns the runner's pass through a trigger into a storm: two delayed bolts, a thunder sound and a
 * fog flash. The flash is a small state machine of delay, fade in and fade out, advanced once per
 * frame and writing its density through the current tunnel weather. Each way out of a flash goes
 * through the same ending step, which hands the fog back to the runner's own fade.
 */
#include "track/tt_animated_tile.h"

#include "engine/json_fields.h"
#include "engine/random.h"
#include "engine/time.h"
#include "track/prop_animation.h"
#include "track/prop_sound.h"
#include "track/tunnel_weather.h"

namespace {

float Uniform(engine::GameRandom& random, float from, float to) { return from + random.Value() * (to - from); }
// Each call takes a value from the shared source, so adding or removing calls shifts what its
// other users draw next.
float Uniform(float from, float to) { return Uniform(engine::GameRandom::Shared(), from, to); }

}  // namespace

void TTAnimatedTile::Awake() { effects.Resolve(*this); }

void TTAnimatedTile::OnTriggerEnter(engine::Collider& other) {
  const TunnelWeather* weather = TunnelWeather::Current();
  // Lightning needs a running fog fade and no whiteout, since both would compete for the same
  // density.
  if (!PropAnimation::IsRunner(other) || weather == nullptr || !weather->InFogTransition() || weather->InWhiteout()) return;
  const float delay = Uniform(0.01f, 0.4f);
  // The first bolt and the flash share this delay so that they coincide.
  StrikeBolts(delay);
  LightningFlash(delay, kFlashSeconds, Uniform(0.1f, 0.15f));
  if (PropSound* sound = PropSound::Current())
    sound->PlayEffectSound(kThunder, Uniform(look_, 0.5f, 0.7f), Uniform(look_, 0.7f, 1.0f));
}

// Two bolts, maybe the same one twice, the second a moment after the first.
void TTAnimatedTile::StrikeBolts(float delay) {
  if (effects.Count() == 0) return;
  const int count = static_cast<int>(effects.Count());
  // Both picks are made now, not when the bolts fire, so the order of draws does not depend on the
  // waits.
  const auto first = static_cast<std::size_t>(look_.Range(0, count));
  const auto second = static_cast<std::size_t>(look_.Range(0, count));
  StartCoroutine(BoltAfter(first, delay));
  StartCoroutine(BoltAfter(second, delay + kSecondBoltDelay));
}

engine::Routine TTAnimatedTile::BoltAfter(std::size_t bolt, float seconds) {
  co_await engine::WaitForSeconds(seconds);
  effects.Play(bolt, 1.0f);
}

void TTAnimatedTile::PlayAllLightning() { effects.PlayAll(1.0f); }

void TTAnimatedTile::LightningFlash(float delay, float duration, float fogDensityMax) {
  lightningFlashDuration = duration;
  lightningFlashMaxFogDensity = fogDensityMax;
  lightningFlashFadeOut = false;
  // A delay of zero or less skips the waiting state and starts the rise on the next step.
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
  // The whiteout takes the fog over once it rises.
  if (weather->WhiteoutRising()) {
    // Ends without writing a density, leaving the fog value to the whiteout.
    EndFlash();
    return;
  }
  if (lightningFlashDelay) {
    lightningFlashDelayTime -= dt;
    if (lightningFlashDelayTime > 0.0f) return;
    lightningFlashDelay = false;
    // The rise begins in the same frame the delay runs out, using that frame's full time step.
    lightningFlashFadeIn = true;
  }
  const float max = lightningFlashMaxFogDensity;
  if (lightningFlashFadeIn && !lightningFlashFadeOut && weather->InFogTransition()) {
    // The rate is the peak over a quarter of the duration: 0.12 over 0.1 s gives 1.2 per second,
    // or 0.02 in a 1/60 s frame. The division relies on flashes of no length having been ended at
    // the start.
    float density = weather->FogDensity() + dt * max / (lightningFlashDuration * kRiseShare);
    if (density > max) {
      // Clamped so a long frame cannot overshoot the peak before the fall begins.
      density = max;
      lightningFlashFadeIn = false;
      lightningFlashFadeOut = true;
    }
    weather->SetFlashDensity(density);
  } else if (lightningFlashFadeOut) {
    // The fall uses three quarters of the duration: 0.12 over 0.3 s is 0.4 per second, so going
    // from 0.12 down to 0.06 takes 0.15 s.
    float density = weather->FogDensity() - dt * max / (lightningFlashDuration * kFallShare);
    if (density <= lightningFlashMinFogDensity) {
      // The exact floor is written before the fog is released, so the runner's fade resumes from a
      // known density.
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
  // Disabling stops the updates, so an unfinished flash would otherwise keep the runner's fade on
  // hold. The check keeps an idle tile from ending another tile's flash.
  if (Flashing()) EndFlash();
  effects.StopAndClear();
}

void TTAnimatedTile::ReadFields(const engine::Json& fields) {
  lightningFlashMinFogDensity =
      engine::JsonFields::Float(fields, "lightningFlashMinFogDensity", lightningFlashMinFogDensity);
  effects.ReadParticleList(fields, "effects");
}

void TTAnimatedTile::WriteFields(engine::Json& fields) const {
  fields["lightningFlashMinFogDensity"] = engine::JsonFields::Number(lightningFlashMinFogDensity);
  effects.WriteParticleList(fields, "effects");
}
