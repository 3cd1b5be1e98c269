#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "track/track_enemy.h"

// The flying monkey: swoops when the runner enters its piece and carries an unprotected
// runner off. The wand or an arrow shoots it down for a gem or a mega coin.
class Monkey : public TrackEnemy {
 public:
  static constexpr float kCarrySeconds = 1.0f;
  static constexpr float kFallSeconds = 0.5f;
  static inline const glm::vec3 kHangOffset{0.0f, -0.1f, 0.85f};

  static inline Monkey* main = nullptr;
  static inline std::vector<Monkey*> allMonkeys;
  static inline bool IsCarrying = false;

  ~Monkey() override;

  bool done = false;
  bool attacking = false;
  float CoinChance = 1.0f;
  float GemChance = 0.3f;
  bool colliderEnabled = true;
  // The model's animation: its clip, speed and whether it still plays.
  std::string clip;
  float clipSpeed = 1.0f;
  float clipLength = 2.0f;
  float clipTime = 0.0f;
  bool clipPlaying = false;
  glm::vec3 parentingOffset{0.0f, 1.0f, 0.0f};

  glm::vec3 ParentingTransform() const { return position + parentingOffset; }

  void OnActivated() override;
  void OnPlayerEnteredTrackPiece() override { BeginAttack(); }
  void BeginAttack();
  void Kill() override;
  static void KillOne();
  void Step(float dt) override;
  void OnDisabled() override;
  // The runner's collider entered the monkey's trigger.
  void OnRunnerContact();
  void AttatchPlayer();
  static void DetatchPlayer();
  void DisableNow();
  bool IsFalling() const { return falling_; }

 private:
  void Play(const std::string& name, float speed = 1.0f);
  void StepFall(float dt);
  void LeaveAttackers();

  bool killed_ = false;
  bool falling_ = false;
  float fallWait_ = 0.0f;
  bool fallHit_ = false;
};
