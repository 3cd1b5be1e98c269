#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "track/track_piece_attatchment.h"

// The snapping plant inside a piece model: it snaps as the runner comes up to its piece and
// can be shot down for a reward.
class SnapDragon : public TrackPieceAttatchment {
 public:
  static constexpr float kSnapSeconds = 0.75f;
  static constexpr float kKillSeconds = 0.4f;

  bool dead = false;
  bool hasCollider = true;
  bool colliderEnabled = true;
  bool hasSfx = true;
  float GemChance = 0.3f;
  float CoinChance = 1.0f;
  glm::vec3 position{0.0f};
  std::string clip;
  float clipSpeed = 1.0f;

  void OnEnable() override;
  void OnDisable() override;
  void OnPlayerEnteredPreviousTrackPiece() override;
  void Kill();
  void Step(float dt);

 private:
  void CrossFade(const std::string& name, float speed = 1.0f);

  float snapLeft_ = 0.0f;
  float killWait_ = 0.0f;
  bool killing_ = false;
  bool hit_ = false;
};
