/*
 * Runs a fog fade and a whiteout over one shared density and writes the result to the scene's fog
 * and two material tints. Step moves the whiteout first and lets the fog fade move only while no
 * whiteout or lightning flash holds the density. In both, a sign of 1 rises, -1 falls and 0 holds.
 * A finished rise keeps its transition flag set, so the effect stays until a fade-out is asked
 * for. The whiteout falls back to the fog's density, not to zero, so clearing the tunnel also
 * takes StartFogFadeOut.
 */
#include "run/tunnel_fog.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/render_settings.h"
#include "engine/render_state.h"
#include "run/run_piece.h"
#include "track/track_piece.h"
#include "track/tt_animated_tile.h"

namespace {

constexpr const char* kSkyMaterial = "Sky";
constexpr const char* kCoinMeterMaterial = "CoinMeter";
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void TunnelFog::Reset() {
  fogTransition = whiteoutTransition = whiteoutDelay = whiteoutPreFlash = false;
  fogTransitionSign = whiteoutTransitionSign = 0;
  whiteoutDelayTime = 0.0f;
  density_ = tint_ = 0.0f;
  flashHolds_ = false;
  preFlashFrom_ = -1.0f;
  runnerPiece_ = nullptr;
  engine::RenderSettings& fog = engine::RenderSettings::Current();
  fog.fog = false;
  fog.fogMode = engine::FogMode::ExponentialSquared;
  fog.fogDensity = fog.fogStartDistance = fog.fogEndDistance = 0.0f;
  Apply();
}

void TunnelFog::OnPieceReached(PieceType type) {
  // The flag outlasts the rise, so another entrance is ignored until a fade-out has finished or
  // Reset has run.
  if (type != PieceType::kTPTransitionTunnelEntrance || fogTransition) return;
  density_ = 0.0f;
  fogTransition = true;
  fogTransitionSign = 1;
  // Seconds from clear to the clamp, not a rate: with 0.5 and a clamp of 0.06, a step of 0.1 s
  // adds 0.012.
  fogFadeInSpeed = 0.5f;
  fogDensityClamp = 0.06f;
  engine::RenderSettings& fog = engine::RenderSettings::Current();
  fog.fog = true;
  fog.fogMode = engine::FogMode::ExponentialSquared;
  fog.fogColor = kWhite;
  fog.fogStartDistance = 0.0f;
  fog.fogEndDistance = 300.0f;
  engine::Engine::Shared().render().GetMaterial(kSkyMaterial).SetColor("_Color", kWhite);
  Apply();
}

void TunnelFog::Step(float dt) {
  if (dt <= 0.0f) return;
  // Taken before the steps, because they may clear these flags.
  const bool running = fogTransition || whiteoutTransition || whiteoutDelay;
  StepWhiteout(dt);
  // A lightning flash owns the density while it lasts; the fog's fade goes on after it.
  if (!whiteoutTransition && !whiteoutDelay && !flashHolds_) StepFog(dt);
  // The frame a fade ends writes its last values too.
  if (running) Apply();
}

void TunnelFog::SetFlashDensity(float density) {
  flashHolds_ = true;
  density_ = density;
  // Written at once, since Step writes only while a transition or delay is running.
  Apply();
}

void TunnelFog::WhiteoutFadeIn(float speed, float delay, bool preFlash) {
  whiteoutPreFlash = preFlash;
  // The floor keeps the division in StepWhiteout finite when the speed passed is zero or negative.
  whiteoutFadeInSpeed = std::max(speed, 1e-3f);
  whiteoutDelay = true;
  whiteoutDelayTime = std::max(delay, 0.0f);
  whiteoutTransition = true;
  // The sign stays 0 until the delay has run out. With a delay of 0 the next Step both starts the
  // rise and advances it.
  whiteoutTransitionSign = 0;
  engine::RenderSettings::Current().fog = true;
}

void TunnelFog::WhiteoutFadeOut(float speed) {
  whiteoutFadeOutSpeed = std::max(speed, 1e-3f);
  // Also cancels a whiteout that is still waiting to rise.
  whiteoutDelay = false;
  whiteoutTransition = true;
  whiteoutTransitionSign = -1;
}

void TunnelFog::StartFogFadeOut() {
  fogTransition = true;
  fogTransitionSign = -1;
}

void TunnelFog::StepWhiteout(float dt) {
  if (whiteoutDelay) {
    whiteoutDelayTime -= dt;
    // A delay of 2 s flashes once 0.5 s or less is left; a delay shorter than the lead flashes on
    // the first step.
    if (whiteoutPreFlash && whiteoutDelayTime <= kPreFlashLead) PreFlash();
    if (whiteoutDelayTime > 0.0f) return;
    whiteoutDelay = false;
    whiteoutTransitionSign = 1;
    if (preFlashFrom_ >= 0.0f) {
      density_ = preFlashFrom_;
      preFlashFrom_ = -1.0f;
    }
    flashHolds_ = false;
  }
  if (!whiteoutTransition) return;
  if (whiteoutTransitionSign > 0) {
    density_ += dt / whiteoutFadeInSpeed;
    // The 0.6 is added per step, not per second, so the tint is full by the second step while the
    // density takes the whole fade-in time.
    tint_ += dt / whiteoutFadeInSpeed + 0.6f;
    if (density_ >= 1.0f) {
      density_ = tint_ = 1.0f;
      whiteoutTransitionSign = 0;
    }
    tint_ = std::min(tint_, 1.0f);
  } else if (whiteoutTransitionSign < 0) {
    density_ -= dt / whiteoutFadeOutSpeed;
    tint_ = std::max(0.0f, tint_ - dt / whiteoutFadeOutSpeed);
    // At a fade-out speed of 1 and a clamp of 0.06, falling from 1 takes 0.94 s.
    if (density_ <= fogDensityClamp) {
      density_ = fogDensityClamp;
      tint_ = 0.0f;
      whiteoutTransition = false;
      whiteoutTransitionSign = 0;
    }
  }
}

void TunnelFog::PreFlash() {
  // Cleared before the checks, so there is one attempt per whiteout: a runner outside the middle
  // pieces, or a piece without lightning, is not tried again later.
  whiteoutPreFlash = false;
  if (runnerPiece_ == nullptr) return;
  const PieceType type = runnerPiece_->TrackType();
  if (type != PieceType::kTPTransitionTunnelMiddle && type != PieceType::kTPTransitionTunnelMiddle2) return;
  auto* model = dynamic_cast<TrackPiece*>(runnerPiece_->Attachment());
  TTAnimatedTile* lightning = model != nullptr ? model->gameObject().GetComponentInChildren<TTAnimatedTile>() : nullptr;
  if (lightning == nullptr) return;
  preFlashFrom_ = density_;
  lightning->PlayAllLightning();
  lightning->LightningFlash(0.0f, kPreFlashSeconds, kPreFlashDensity);
}

void TunnelFog::StepFog(float dt) {
  if (!fogTransition) return;
  if (fogTransitionSign > 0) {
    // A fade of no length reaches its end at once.
    density_ = fogFadeInSpeed > 0.0f ? density_ + dt * fogDensityClamp / fogFadeInSpeed : fogDensityClamp + 1e-6f;
    // The comparison is strict, which is why a fade of no length ends slightly above the clamp.
    if (density_ > fogDensityClamp) fogTransitionSign = 0;
  } else if (fogTransitionSign < 0) {
    density_ = fogFadeOutSpeed > 0.0f ? density_ - dt * fogDensityClamp / fogFadeOutSpeed : 0.0f;
    if (density_ <= 0.0f) {
      density_ = 0.0f;
      fogTransition = false;
      fogTransitionSign = 0;
      engine::RenderSettings::Current().fog = false;
    }
  }
}

void TunnelFog::Apply() const {
  engine::RenderSettings::Current().fogDensity = density_;
  auto& render = engine::Engine::Shared().render();
  // The sky goes white with the fog, fully so in the whiteout.
  const float fogShare = fogDensityClamp > 0.0f ? std::min(1.0f, density_ / fogDensityClamp) : 0.0f;
  // A density of 0.03 with a clamp of 0.06 tints the sky by half even when tint_ is 0; the coin
  // meter follows the whiteout's tint alone.
  render.GetMaterial(kSkyMaterial).SetFloat("_TintValue", std::max(fogShare, tint_));
  render.GetMaterial(kCoinMeterMaterial).SetFloat("_TintValue", tint_);
}
