#pragma once

#include <string>

#include "engine/component.h"
#include "track/prop_effects.h"
#include "track/track_piece_attatchment.h"

namespace engine {
class Animation;
}  // namespace engine
class GenericAnimatedAttatchment;

// A piece of scenery inside a model (a ledge tile, a plank) that plays its clip once when the
// runner's collider enters its trigger, and again only after its piece was laid anew.
class AnimatedTile : public engine::Component, public TrackPieceAttatchment {
 public:
  static constexpr float kIdleFade = 0.2f;
  static constexpr float kSpeedDivisor = 10.0f;

  std::string animationString;
  std::string idleAnimString;
  // The obstacle (by path under the tile) whose death keeps the tile still.
  std::string DontPlayIfThisIsDead;
  float TimeTriggered = 0.0f;
  // "particle01".."particle06" as it starts; "sfx" after "SoundDelay".
  PropEffects effects;

  bool DidAnimate() const { return didAnimate_; }
  void Trigger();
  // The six effects at the run's pace.
  void PlayParticles();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnSpawned() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

 private:
  void ShowWaitingPose();

  engine::Animation* player_ = nullptr;
  GenericAnimatedAttatchment* obstacle_ = nullptr;
  bool didAnimate_ = false;
};
