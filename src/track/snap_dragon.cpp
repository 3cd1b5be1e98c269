/*
 * Runs the plant on two countdowns that Step works off. snapLeft_ brings the idle clip back after
 * a snap; killWait_ times first the hit and then the reward. Kill only marks the plant dead and
 * starts the second countdown, so without further calls to Step neither hit nor drop would come.
 */
#include "track/snap_dragon.h"

#include <algorithm>

#include "common/kx.h"
#include "engine/random.h"
#include "track/enemy_drop.h"
#include "track/track_enemy.h"

void SnapDragon::CrossFade(const std::string& name, float speed) {
  clip = name;
  clipSpeed = speed;
}

void SnapDragon::OnEnable() {
  TrackPieceAttatchment::OnEnable();
  CrossFade("Idle");
  colliderEnabled = hasCollider;
}

void SnapDragon::OnDisable() {
  TrackPieceAttatchment::OnDisable();
  // Cleared so that the plant can snap and be shot again the next time it is enabled; a reward
  // still pending is lost.
  dead = false;
  killing_ = false;
  snapLeft_ = 0.0f;
  colliderEnabled = hasCollider;
}

void SnapDragon::OnPlayerEnteredPreviousTrackPiece() {
  if (dead) return;
  TrackEnemyHost* host = TrackEnemyHost::Current();
  float speed = 1.0f;
  // The snap quickens with the runner: at half the maximum velocity the speed is 1, at full
  // velocity 2.
  if (host != nullptr && host->ModifiedMaxRunVelocity() > 0.0f) speed = 2.0f * host->RunSpeed() / host->ModifiedMaxRunVelocity();
  CrossFade("Attack", speed);
  if (hasSfx && host != nullptr) host->PlaySound("sfx");
  snapLeft_ = kSnapSeconds;
}

void SnapDragon::Kill() {
  // A plant already shot down has given its reward.
  if (dead) return;
  dead = true;
  KX::LOG(hasCollider ? "Collider disabled." : "No collider!");
  colliderEnabled = false;
  TrackEnemyHost* host = TrackEnemyHost::Current();
  killWait_ = host != nullptr ? std::max(0.0f, host->ShootWandParticle(position)) : 0.0f;
  killing_ = true;
  hit_ = false;
}

void SnapDragon::Step(float dt) {
  if (snapLeft_ > 0.0f) {
    snapLeft_ -= dt;
    if (snapLeft_ <= 0.0f) CrossFade("Idle");
  }
  if (!killing_) return;
  killWait_ -= dt;
  if (killWait_ > 0.0f) return;
  TrackEnemyHost* host = TrackEnemyHost::Current();
  // The countdown ends twice: the first time shows the hit and waits kKillSeconds more, the second
  // draws the reward.
  if (!hit_) {
    hit_ = true;
    CrossFade("hit");
    if (host != nullptr) {
      host->PlayEffect("qix_WandImpact_01");
      host->PlayEffect("wandSmokeEffect");
      host->PlayEffect("wandStarEffect");
    }
    killWait_ = kKillSeconds;
    return;
  }
  killing_ = false;
  const float r = engine::GameRandom::Shared().Value();
  KX::LOG("Random Num: {0}", r);
  TrackDropKind kind;
  if (!EnemyDrop::DrawDrop(r, GemChance, CoinChance, kind)) return;
  KX::LOG(kind == TrackDropKind::Gem ? "Spawned Gem" : "Spawned Mega");
  if (host != nullptr) EnemyDrop::Drop(*host, kind, position);
}
