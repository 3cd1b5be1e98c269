#pragma once

#include "track/piece_type.h"
#include "track/tunnel_weather.h"

// The fog and whiteout the runner drives through a transition tunnel: the fog thickens as it
// enters, the whiteout hides the change of set, and the fog clears as it leaves. Written to the
// scene's fog, the sky's tint and the coin meter's tint every frame.
class TunnelFog : public TunnelWeather {
 public:
  // The tunnel's lightning finds the fog of the world being played.
  TunnelFog() { Register(this); }
  ~TunnelFog() override {
    if (Current() == this) Register(nullptr);
  }
  TunnelFog(const TunnelFog&) = delete;
  TunnelFog& operator=(const TunnelFog&) = delete;

  float fogFadeInSpeed = 3.0f;
  float fogFadeOutSpeed = 3.0f;
  float fogDensityClamp = 0.06f;
  float whiteoutFadeInSpeed = 1.0f;
  float whiteoutFadeOutSpeed = 1.0f;

  bool fogTransition = false;
  int fogTransitionSign = 0;
  bool whiteoutTransition = false;
  int whiteoutTransitionSign = 0;
  bool whiteoutDelay = false;
  bool whiteoutPreFlash = false;
  float whiteoutDelayTime = 0.0f;

  // Fog off, sky and meter untinted (the runner's reset).
  void Reset();
  // The runner reached a piece: the tunnel entrance starts the fog.
  void OnPieceReached(PieceType type);
  void Step(float dt);

  // A whiteout that rises at `speed` (seconds to full) after `delay` seconds.
  void WhiteoutFadeIn(float speed, float delay);
  bool WhiteoutComplete() const { return !whiteoutTransition && !whiteoutDelay; }
  void WhiteoutFadeOut(float speed);
  void StartFogFadeOut();

  float FogDensity() const override { return density_; }
  bool InFogTransition() const override { return fogTransition; }
  bool InWhiteout() const override { return whiteoutTransition; }
  void SetFlashDensity(float density) override;
  void EndFlash() override { flashHolds_ = false; }
  bool FlashHolds() const { return flashHolds_; }
  float TintValue() const { return tint_; }

 private:
  void StepWhiteout(float dt);
  void StepFog(float dt);
  void Apply() const;

  float density_ = 0.0f;
  float tint_ = 0.0f;
  bool flashHolds_ = false;
};
