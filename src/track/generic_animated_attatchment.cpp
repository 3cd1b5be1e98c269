/*
 * Drives an obstacle through waiting, alive and dead. Enabling hides its look but leaves its
 * collider on; then either the piece hooks or the trigger, chosen by UseTriggers, call ComeAlive.
 * Kill marks it dead, settles the collider, plays the fall and starts a delayed reward. Disabling
 * clears both state flags, so the obstacle can be laid again.
 */
#include "track/generic_animated_attatchment.h"

#include "engine/animation.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "track/animated_tile.h"
#include "track/enemy_drop.h"
#include "track/prop_animation.h"
#include "track/track_piece.h"

GenericAnimatedAttatchment::GenericAnimatedAttatchment() {
  // Makes Kill reachable by name, so the string must stay as callers spell it.
  RegisterMethod("Kill", [this] { Kill(); });
}

void GenericAnimatedAttatchment::ResolveNodes() {
  player_ = PropAnimation::FindPlayer(*this);
  collider_ = PropAnimation::NodeAt(*this, colliderRef);
  renderer_ = PropAnimation::NodeAt(*this, myRenderer);
  root_ = PropAnimation::NodeAt(*this, animRoot);
  parent_ = PropAnimation::NodeAt(*this, animParent);
  // The path names the tile under this obstacle. Without a node there, or without an AnimatedTile
  // on it, tile_ is null and a kill simply switches the collider off.
  engine::Transform* tile = PropAnimation::NodeAt(*this, OnlyDisableColliderIfThisHasntPlayed);
  tile_ = tile != nullptr ? tile->gameObject().GetComponent<AnimatedTile>() : nullptr;
}

namespace {

const std::vector<std::string_view> kParticleFields = {"KillParticle"};

}  // namespace

void GenericAnimatedAttatchment::Awake() {
  ResolveNodes();
  effects.Resolve(*this);
  PropAnimation::Show(renderer_, false);
}

void GenericAnimatedAttatchment::OnEnable() {
  piece = gameObject().GetComponentInParent<TrackPiece>();
  TrackPieceAttatchment::OnEnable();
  alive_ = false;
  StartCoroutine(ShowWaitingPose());
  SetColliderEnabled(true);
  PropAnimation::Show(renderer_, false);
  // Undoes the offset that Kill adds to the parent; otherwise a reused obstacle would start
  // displaced by its last fall.
  if (parent_ != nullptr) parent_->SetLocalPosition(engine::Vector3(0.0f));
}

void GenericAnimatedAttatchment::OnDisable() {
  TrackPieceAttatchment::OnDisable();
  // Death is cleared here and not in OnEnable, so an obstacle stays dead for as long as it remains
  // enabled.
  dead_ = false;
  alive_ = false;
  SetColliderEnabled(true);
}

// The model is posed a frame after it is laid, once the piece has put it in place.
engine::Routine GenericAnimatedAttatchment::ShowWaitingPose() {
  co_await engine::NextFrame();
  // A named idle clip that the player lacks plays nothing. The start clip stands in only when the
  // idle name is empty.
  if (!IdleAnimString.empty()) {
    if (player_ != nullptr && player_->HasClip(IdleAnimString)) player_->Play(IdleAnimString);
  } else if (player_ != nullptr) {
    player_->Play(EventStartAnimString);
  }
}

void GenericAnimatedAttatchment::OnPlayerEnteredPreviousPreviousTrackPiece() {
  if (!UseTriggers) ComeAlive();
}

void GenericAnimatedAttatchment::OnPlayerEnteredPreviousTrackPiece() {
  // The alive_ test keeps the nearer hooks from restarting the start clip and sound after the far
  // hook has already raised the obstacle.
  if (!UseTriggers && !alive_) ComeAlive();
}

void GenericAnimatedAttatchment::OnPlayerEnteredTrackPiece() {
  if (!UseTriggers && !alive_) ComeAlive();
}

void GenericAnimatedAttatchment::OnTriggerEnter(engine::Collider& other) {
  if (UseTriggers && !dead_ && PropAnimation::IsRunner(other)) ComeAlive();
}

void GenericAnimatedAttatchment::ComeAlive() {
  // A killed obstacle must not rise again when the runner reaches a nearer piece.
  if (dead_) return;
  alive_ = true;
  PropAnimation::Show(renderer_, true);
  PropAnimation::Start(player_, EventStartAnimString, PropAnimation::ObstacleClipSpeed(), 0.3f);
  effects.PlaySound();
  // Queued behind the start clip, so the idle follows once that clip has ended instead of cutting
  // it off.
  if (player_ != nullptr && !EventIdleAnimString.empty()) player_->CrossFadeQueued(EventIdleAnimString, 0.3f);
}

void GenericAnimatedAttatchment::Kill() {
  // Shot down once: a later "Kill" finds it dead and drops nothing more.
  if (dead_) return;
  // Set before anything else, so a repeated call returns early and cannot start a second
  // DropReward.
  dead_ = true;
  DisableCollider();
  if (!FallAnimString.empty()) {
    // The fall starts where the animated part stands.
    if (root_ != nullptr && parent_ != nullptr) parent_->SetLocalPosition(parent_->localPosition() + root_->localPosition());
    // Played after the parent has been moved. With the parent at (0, 0, 0) and the root at (0, 2,
    // 0), the parent is first set to (0, 2, 0).
    if (player_ != nullptr && player_->HasClip(FallAnimString)) player_->Play(FallAnimString);
  }
  effects.PlayAll(PropAnimation::SceneryClipSpeed(AnimatedTile::kSpeedDivisor));
  StartCoroutine(DropReward());
}

engine::Routine GenericAnimatedAttatchment::DropReward() {
  co_await engine::WaitForSeconds(kDropDelay);
  TrackEnemyHost* host = TrackEnemyHost::Current();
  // Tested after the delay, so a host that has gone in the meantime means no reward. Obstacles
  // with isLeft off never drop one.
  if (!isLeft || host == nullptr) co_return;
  // With the default GemChance of 0.225, a draw of 0.2 gives a gem and 0.5 a mega coin.
  const bool gem = engine::GameRandom::Shared().Value() <= GemChance;
  EnemyDrop::Drop(*host, gem ? TrackDropKind::Gem : TrackDropKind::MegaCoin, transform().position());
}

void GenericAnimatedAttatchment::DisableCollider() {
  if (tile_ == nullptr) {
    SetColliderEnabled(false);
    return;
  }
  if (!tile_->DidAnimate()) SetColliderEnabled(false);
  const float now = engine::Time::Current().time();
  if (tile_->DidAnimate() && now - tile_->TimeTriggered < kTileGrace) {
    // The tile giving way that moment takes the obstacle down with a burst of its own.
    tile_->PlayParticles();
    SetColliderEnabled(false);
  }
}

void GenericAnimatedAttatchment::SetColliderEnabled(bool on) {
  PropAnimation::EnableColliders(collider_, on);
  // The piece is told after the switch, so it sees the new state.
  if (piece != nullptr) piece->CollidersChanged();
}

void GenericAnimatedAttatchment::ReadFields(const engine::Json& fields) {
  using engine::JsonFields;
  // Each current value is passed as the fallback for its key. The keys must match those in
  // WriteFields for a saved obstacle to read back the same.
  IdleAnimString = JsonFields::String(fields, "IdleAnimString", IdleAnimString);
  EventStartAnimString = JsonFields::String(fields, "EventStartAnimString", EventStartAnimString);
  EventIdleAnimString = JsonFields::String(fields, "EventIdleAnimString", EventIdleAnimString);
  FallAnimString = JsonFields::String(fields, "FallAnimString", FallAnimString);
  GemChance = JsonFields::Float(fields, "GemChance", GemChance);
  isLeft = JsonFields::Bool(fields, "isLeft", isLeft);
  UseTriggers = JsonFields::Bool(fields, "UseTriggers", UseTriggers);
  colliderRef = JsonFields::String(fields, "colliderRef", colliderRef);
  myRenderer = JsonFields::String(fields, "myRenderer", myRenderer);
  OnlyDisableColliderIfThisHasntPlayed =
      JsonFields::String(fields, "OnlyDisableColliderIfThisHasntPlayed", OnlyDisableColliderIfThisHasntPlayed);
  animRoot = JsonFields::String(fields, "animRoot", animRoot);
  animParent = JsonFields::String(fields, "animParent", animParent);
  effects.ReadParticles(fields, kParticleFields);
  effects.ReadSound(fields, false);
}

void GenericAnimatedAttatchment::WriteFields(engine::Json& fields) const {
  using engine::JsonFields;
  fields["IdleAnimString"] = IdleAnimString;
  fields["EventStartAnimString"] = EventStartAnimString;
  fields["EventIdleAnimString"] = EventIdleAnimString;
  fields["FallAnimString"] = FallAnimString;
  fields["GemChance"] = JsonFields::Number(GemChance);
  fields["isLeft"] = isLeft;
  fields["UseTriggers"] = UseTriggers;
  fields["colliderRef"] = colliderRef;
  fields["myRenderer"] = myRenderer;
  fields["OnlyDisableColliderIfThisHasntPlayed"] = OnlyDisableColliderIfThisHasntPlayed;
  fields["animRoot"] = animRoot;
  fields["animParent"] = animParent;
  effects.WriteParticles(fields, kParticleFields);
  effects.WriteSound(fields, false);
}
