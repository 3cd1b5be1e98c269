#pragma once

#include <string>

#include "engine/component.h"
#include "track/prop_effects.h"
#include "track/track_piece_attatchment.h"

namespace engine {
class Animation;
class Transform;
}  // namespace engine
class GenericAnimatedAttatchment;

// The catacomb junction: as the runner comes in, a gate drops across one exit, a third of
// the time the left, a third the right, and a third of the time both stay open.
class CatacombJunAnim : public engine::Component, public TrackPieceAttatchment {
 public:
  static constexpr float kIdleFade = 0.2f;
  static constexpr float kSpeedDivisor = 10.0f;

  enum class Outcome { Waiting, BlockLeft, BlockRight, Open };

  std::string animationString = "blockleft";
  std::string animationString02 = "blockright";
  std::string idleAnimString;
  // Scene objects holding the blocking colliders, by path under the junction's node.
  std::string ColliderLeft;
  std::string ColliderRight;
  std::string DontPlayIfThisIsDead;
  float TimeTriggered = 0.0f;
  // "particle01" with the left gate, "particle02" with the right ("particle03".."06" are
  // kept for the model); "sfx" after "SoundDelay".
  PropEffects effects;

  bool DidAnimate() const { return outcome_ != Outcome::Waiting; }
  Outcome Result() const { return outcome_; }
  // The runner's collider came in: the junction draws its outcome once per placement.
  void Trigger();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnSpawned() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

 private:
  void Reset();
  void SetBlocks(bool left, bool right);

  engine::Animation* player_ = nullptr;
  engine::Transform* left_ = nullptr;
  engine::Transform* right_ = nullptr;
  GenericAnimatedAttatchment* obstacle_ = nullptr;
  Outcome outcome_ = Outcome::Waiting;
};
