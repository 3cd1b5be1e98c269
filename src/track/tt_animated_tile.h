#pragma once

#include "engine/component.h"

// Lightning in the transition tunnel: when the runner's collider passes its trigger in the
// tunnel's fog, the fog flashes bright and fades back.
class TTAnimatedTile : public engine::Component {
 public:
  static constexpr float kFlashSeconds = 0.4f;
  static constexpr float kRiseShare = 0.25f;
  static constexpr float kFallShare = 0.75f;

  float lightningFlashDelayTime = 0.0f;
  bool lightningFlashDelay = false;
  bool lightningFlashFadeIn = false;
  bool lightningFlashFadeOut = false;
  float lightningFlashDuration = kFlashSeconds;
  float lightningFlashMinFogDensity = 0.06f;
  float lightningFlashMaxFogDensity = 0.12f;

  bool Flashing() const { return lightningFlashDelay || lightningFlashFadeIn || lightningFlashFadeOut; }
  // A flash after `delay` seconds lasting `duration` up to `fogDensityMax`.
  void LightningFlash(float delay, float duration, float fogDensityMax);

  void OnTriggerEnter(engine::Collider& other) override;
  void Update() override;
  void OnDisable() override;

  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

 private:
  void Step(float dt);
  void EndFlash();
};
