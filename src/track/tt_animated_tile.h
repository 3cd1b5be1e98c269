#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/random.h"
#include "track/prop_effects.h"

// Lightning in the transition tunnel: when the runner's collider passes its trigger in the
// tunnel's fog, the fog flashes bright and fades back.
class TTAnimatedTile : public engine::Component {
 public:
  static constexpr float kFlashSeconds = 0.4f;
  static constexpr float kRiseShare = 0.25f;
  static constexpr float kFallShare = 0.75f;
  // The second bolt follows the first by this much.
  static constexpr float kSecondBoltDelay = 0.1f;
  static constexpr const char* kThunder = "Lightning01";
  // Which bolts strike and how the thunder sounds come from a source of the tile's own: the
  // look of a storm never changes the run.
  static constexpr std::uint32_t kLookSeed = 0x7b01d;

  float lightningFlashDelayTime = 0.0f;
  bool lightningFlashDelay = false;
  bool lightningFlashFadeIn = false;
  bool lightningFlashFadeOut = false;
  float lightningFlashDuration = kFlashSeconds;
  float lightningFlashMinFogDensity = 0.06f;
  float lightningFlashMaxFogDensity = 0.12f;
  // The bolts ("effects"), particle effects under the tile.
  PropEffects effects;

  bool Flashing() const { return lightningFlashDelay || lightningFlashFadeIn || lightningFlashFadeOut; }
  // A flash after `delay` seconds lasting `duration` up to `fogDensityMax`.
  void LightningFlash(float delay, float duration, float fogDensityMax);
  // Every bolt at once.
  void PlayAllLightning();

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void Update() override;
  void OnDisable() override;

  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

 private:
  void Step(float dt);
  void EndFlash();
  void StrikeBolts(float delay);
  engine::Routine BoltAfter(std::size_t bolt, float seconds);

  engine::GameRandom look_{kLookSeed};
};
