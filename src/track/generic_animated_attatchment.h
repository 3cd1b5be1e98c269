#pragma once

#include <string>

#include "engine/component.h"
#include "track/prop_effects.h"
#include "track/track_piece_attatchment.h"

namespace engine {
class Animation;
class Transform;
}  // namespace engine
class AnimatedTile;

// An obstacle inside a piece model that springs into place as the runner comes up to it (two
// pieces ahead, or on touching its trigger) and can be shot down by the wand for a reward.
// Its collider stands where the obstacle ends up from the moment the piece is laid; only its
// look is hidden until it comes alive.
class GenericAnimatedAttatchment : public engine::Component, public TrackPieceAttatchment {
 public:
  static constexpr float kDropDelay = 0.1f;
  // A tile that started this recently takes the obstacle's collider down with it on a kill.
  static constexpr float kTileGrace = 0.5f;

  std::string IdleAnimString = "idle";
  std::string EventStartAnimString = "attack";
  std::string EventIdleAnimString = "attack_idle";
  std::string FallAnimString = "fall";
  float GemChance = 0.225f;
  bool isLeft = true;
  bool UseTriggers = false;
  // Scene nodes by path under the obstacle ("." is its own node).
  std::string colliderRef = ".";
  std::string myRenderer;
  std::string OnlyDisableColliderIfThisHasntPlayed;
  std::string animRoot;
  std::string animParent;
  // "KillParticle" when shot down, "sfx" when it comes alive.
  PropEffects effects;

  GenericAnimatedAttatchment();

  bool IsDead() const { return dead_; }
  bool IsAlive() const { return alive_; }
  void ComeAlive();
  void Kill();

  void OnPlayerEnteredPreviousPreviousTrackPiece() override;
  // A runner set down close ahead (a save-me's safe spot) missed the far hook: the nearer
  // ones bring the obstacle up too.
  void OnPlayerEnteredPreviousTrackPiece() override;
  void OnPlayerEnteredTrackPiece() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

 private:
  void ResolveNodes();
  void DisableCollider();
  void SetColliderEnabled(bool on);
  engine::Routine ShowWaitingPose();
  engine::Routine DropReward();

  engine::Animation* player_ = nullptr;
  engine::Transform* collider_ = nullptr;
  engine::Transform* renderer_ = nullptr;
  engine::Transform* root_ = nullptr;
  engine::Transform* parent_ = nullptr;
  AnimatedTile* tile_ = nullptr;
  bool dead_ = false;
  bool alive_ = false;
};
