#pragma once

#include "track/piece_type.h"
#include "track/tunnel_weather.h"

class RunPiece;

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

  // The lightning before a whiteout: half a second before it rises, a flash this long and
  // this dense from the tunnel piece's lightning.
  static constexpr float kPreFlashLead = 0.5f;
  static constexpr float kPreFlashSeconds = 0.4f;
  static constexpr float kPreFlashDensity = 0.2f;

  // The piece the runner is on: its lightning gives the whiteout's pre-flash.
  void SetRunnerPiece(RunPiece* piece) { runnerPiece_ = piece; }
  // A whiteout that rises at `speed` (seconds to full) after `delay` seconds, announced by a
  // lightning flash when `preFlash` and the runner is in the tunnel's middle.
  void WhiteoutFadeIn(float speed, float delay, bool preFlash = false);
  bool WhiteoutComplete() const { return !whiteoutTransition && !whiteoutDelay; }
  void WhiteoutFadeOut(float speed);
  void StartFogFadeOut();

  float FogDensity() const override { return density_; }
  bool InFogTransition() const override { return fogTransition; }
  bool InWhiteout() const override { return whiteoutTransition; }
  bool WhiteoutRising() const override { return whiteoutTransition && !whiteoutDelay; }
  void SetFlashDensity(float density) override;
  void EndFlash() override { flashHolds_ = false; }
  bool FlashHolds() const { return flashHolds_; }
  float TintValue() const { return tint_; }

 private:
  void StepWhiteout(float dt);
  void StepFog(float dt);
  void Apply() const;
  void PreFlash();

  float density_ = 0.0f;
  float tint_ = 0.0f;
  bool flashHolds_ = false;
  RunPiece* runnerPiece_ = nullptr;
  // The density before the pre-flash, given back when the whiteout rises so the whiteout
  // takes as long as it would without it; negative for none.
  float preFlashFrom_ = -1.0f;
};
